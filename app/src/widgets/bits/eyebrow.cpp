#include "widgets/bits/eyebrow.h"

#include "core/palette.h"
#include "core/text_style.h"
#include "widgets/bits/plain_label.h"

namespace quillet::app {

namespace {

constexpr qreal spacing = 1.1;

// Letters that join their neighbours (Arabic) come apart when spaced out.
bool holdsJoiningLetters(const QString& text) {
  for (const QChar c : text) {
    const QChar::JoiningType joining = c.joiningType();
    if (joining == QChar::Joining_Dual || joining == QChar::Joining_Right || joining == QChar::Joining_Left ||
        joining == QChar::Joining_Causing)
      return true;
  }
  return false;
}

}  // namespace

Eyebrow::Eyebrow(const QString& text, std::optional<QColor> colour, QWidget* parent) : QLabel(parent) {
  setFont(fontOfSize(10.5, QFont::DemiBold));
  // A caption may hold a user's value: never read it as markup.
  setTextFormat(Qt::PlainText);
  setTextColour(*this, colour.value_or(QColor::fromRgba(Qc::caption)));
  setCaption(text);
}

void Eyebrow::setCaption(const QString& text) {
  QFont spaced = font();
  spaced.setLetterSpacing(QFont::AbsoluteSpacing, holdsJoiningLetters(text) ? 0 : spacing);
  setFont(spaced);
  setText(text.toUpper());
}

}  // namespace quillet::app
