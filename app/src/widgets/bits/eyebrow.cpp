#include "widgets/bits/eyebrow.h"

#include "core/palette.h"
#include "core/text_style.h"
#include "widgets/bits/plain_label.h"

namespace quillet::app {

Eyebrow::Eyebrow(const QString& text, std::optional<QColor> colour, QWidget* parent) : QLabel(parent) {
  QFont font = fontOfSize(10.5, QFont::DemiBold);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 1.1);
  setFont(font);
  // A caption may hold a user's value: never read it as markup.
  setTextFormat(Qt::PlainText);
  setTextColour(*this, colour.value_or(QColor::fromRgba(Qc::caption)));
  setCaption(text);
}

void Eyebrow::setCaption(const QString& text) { setText(text.toUpper()); }

}  // namespace quillet::app
