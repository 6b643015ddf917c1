#include "screens/review/reading_start.h"

#include <QLabel>

namespace quillet::app {

void keepLabelsAtTheReadingStart(QWidget& root) {
  // Leading, not a side worked out now: the side follows the direction the
  // label has when it lays its text out, which a sheet learns only once it
  // is placed in the window.
  for (QLabel* label : root.findChildren<QLabel*>()) {
    label->setAlignment(Qt::AlignLeading | (label->alignment() & Qt::AlignVertical_Mask));
  }
}

}  // namespace quillet::app
