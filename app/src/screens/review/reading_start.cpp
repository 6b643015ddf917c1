#include "screens/review/reading_start.h"

#include <QEvent>
#include <QLabel>
#include <QStyle>

namespace quillet::app {

namespace {

void align(QWidget& root) {
  const Qt::Alignment start = QStyle::visualAlignment(root.layoutDirection(), Qt::AlignLeft) | Qt::AlignAbsolute;
  for (QLabel* label : root.findChildren<QLabel*>()) {
    label->setAlignment(start | (label->alignment() & Qt::AlignVertical_Mask));
  }
}

class Keeper : public QObject {
 public:
  explicit Keeper(QWidget& root) : QObject(&root), root_(root) { root.installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &root_ && event->type() == QEvent::LayoutDirectionChange) align(root_);
    return false;
  }

 private:
  QWidget& root_;
};

}  // namespace

void keepLabelsAtTheReadingStart(QWidget& root) {
  align(root);
  new Keeper(root);
}

}  // namespace quillet::app
