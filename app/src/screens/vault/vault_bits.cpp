/*
 * Draws and measures the choice buttons of the vault's screens, and makes their text boxes and
 * sentences. Pick and PolicyRow are checkable buttons whose nextCheckState does nothing, so a
 * press emits clicked and the look changes once the owner calls setSelected. Painting takes the
 * selection from isChecked. Sizes are worked out from the same fonts and boxes that painting uses,
 * so the two have to change together. The free functions keep no state of their own.
 */
#include "screens/vault/vault_bits.h"

#include "core/defects.h"
#include "core/messages.h"
#include "core/palette.h"
#include "core/text_style.h"
#include "widgets/bits/painted_text.h"

#include <QLineEdit>
#include <QPainter>
#include <QStyle>

namespace quillet::app {

namespace {

constexpr qreal chipRadius = 7;
constexpr int chipPadX = 12;
constexpr int chipHeight = 32;

constexpr qreal rowRadius = 10;
constexpr int rowPad = 12;
constexpr int markSide = 16;
constexpr int afterMark = 10;
constexpr int titleGap = 2;

QFont chipFont(bool selected) { return fontOfSize(13.5, selected ? QFont::DemiBold : QFont::Medium); }
QFont titleFont() { return fontOfSize(14, QFont::Bold); }
QFont explanationFont() { return fontOfSize(12.5); }

QColor blueEdge() {
  QColor edge = QColor::fromRgba(Qc::link);
  edge.setAlphaF(0.4);
  return edge;
}

// The pen is 2 wide and centred on its path, so the box is drawn in by 1 on each side; otherwise
// half the stroke would be clipped at the widget's edge.
void paintFocus(QPainter& painter, const QRect& box, qreal radius) {
  painter.setPen(QPen(QColor::fromRgba(Qc::link), 2));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(QRectF(box).adjusted(1, 1, -1, -1), radius, radius);
}

void takeChoiceLook(QAbstractButton& button, const QString& key, const QString& label) {
  button.setObjectName(key);
  button.setText(label);
  button.setAccessibleName(label);
  // QAbstractButton ignores setChecked on a button that is not checkable, so without this
  // setSelected would not change the look.
  button.setCheckable(true);
  button.setFocusPolicy(Qt::StrongFocus);
  button.setCursor(Qt::PointingHandCursor);
}

}  // namespace

QString entityKindLabel(const AppLocalizations& sentences, EntityKind kind) {
  switch (kind) {
    case EntityKind::client: return sentences.kindClient();
    case EntityKind::person: return sentences.kindPerson();
    case EntityKind::company: return sentences.kindCompany();
    case EntityKind::project: return sentences.kindProject();
    case EntityKind::custom: return sentences.kindSomethingElse();
  }
  // Catches a value outside the listed kinds; with no default above, a compiler can still warn
  // when a new kind is left out of the switch.
  return sentences.kindSomethingElse();
}

Pick::Pick(const QString& key, const QString& label, QWidget* parent) : QAbstractButton(parent) {
  takeChoiceLook(*this, key, label);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Pick::setSelected(bool selected) {
  setChecked(selected);
  updateGeometry();
  update();
}

// A label 50 wide in the selected face makes a chip 2 * 12 + 50 + 2 = 76 wide and 32 high.
QSize Pick::sizeHint() const {
  // Measured in the bolder face, so choosing does not move the row.
  return {2 * chipPadX + QFontMetrics(chipFont(true)).horizontalAdvance(text()) + 2, chipHeight};
}

void Pick::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, true);
  const bool selected = isChecked();
  Qc::panel(QColor::fromRgba(selected ? Qc::fillBlue : Qc::white), chipRadius,
            selected ? blueEdge() : QColor::fromRgba(Qc::hairline))
      .paint(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
  if (hasFocus()) paintFocus(painter, rect(), chipRadius);
  painter.setFont(chipFont(selected));
  painter.setPen(QColor::fromRgba(selected ? Qc::link : Qc::body));
  paintText(painter, rect(), Qt::AlignCenter, text());
}

PolicyRow::PolicyRow(const QString& key, const QString& title, const QString& explanation, QWidget* parent)
    : QAbstractButton(parent), explanation_(explanation) {
  takeChoiceLook(*this, key, title);
  setAccessibleDescription(explanation);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void PolicyRow::setSelected(bool selected) {
  setChecked(selected);
  update();
}

// Where the text goes in a left-to-right row, with a height of 0 that callers replace. It starts
// at 12 + 16 + 10 = 38, so a row 420 wide leaves 420 - 38 - 12 = 370. In rows narrower than 90 the
// box stays 40 wide, so the text is not wrapped at a zero or negative width.
QRect PolicyRow::textBox(int width) const {
  const int left = rowPad + markSide + afterMark;
  return QRect(left, rowPad, std::max(40, width - left - rowPad), 0);
}

int PolicyRow::heightForWidth(int width) const {
  const QRect box = textBox(width);
  // The 10000 is just a ceiling that leaves the text room to wrap; the height that comes back is
  // what the lines need at this width.
  const int title = QFontMetrics(titleFont()).boundingRect(0, 0, box.width(), 10000, Qt::TextWordWrap, text()).height();
  const int said =
      QFontMetrics(explanationFont()).boundingRect(0, 0, box.width(), 10000, Qt::TextWordWrap, explanation_).height();
  return rowPad + title + titleGap + said + rowPad;
}

QSize PolicyRow::sizeHint() const { return {420, heightForWidth(420)}; }

QSize PolicyRow::minimumSizeHint() const { return {200, heightForWidth(200)}; }

void PolicyRow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, true);
  const bool selected = isChecked();
  const Qt::LayoutDirection direction = layoutDirection();
  // Boxes are laid out left to right and mirrored here: in a right-to-left row 420 wide, the mark
  // at 12 lands at 420 - 12 - 16 = 392.
  const auto placed = [&](const QRect& box) { return QStyle::visualRect(direction, rect(), box); };
  Qc::panel(QColor::fromRgba(selected ? Qc::fillBlue : Qc::white), rowRadius,
            selected ? blueEdge() : QColor::fromRgba(Qc::edgeLight))
      .paint(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
  if (hasFocus()) paintFocus(painter, rect(), rowRadius);

  const QRectF mark = placed(QRect(rowPad, rowPad + 1, markSide, markSide));
  const QColor blue = QColor::fromRgba(Qc::link);
  painter.setPen(QPen(selected ? blue : QColor::fromRgba(Qc::caption), 1.5));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(mark.adjusted(1, 1, -1, -1));
  // The ring is 16 - 2 = 14 across and the dot 16 - 9 = 7, both around the same centre.
  if (selected) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(blue);
    painter.drawEllipse(mark.adjusted(4.5, 4.5, -4.5, -4.5));
  }

  const QRect box = textBox(width());
  // Has to match the title height in heightForWidth, as the explanation starts below it; another
  // font or flag in one of the two places would leave the row too low or too high for its text.
  const int titleHeight =
      QFontMetrics(titleFont()).boundingRect(0, 0, box.width(), 10000, Qt::TextWordWrap, text()).height();
  painter.setFont(titleFont());
  painter.setPen(selected ? blue : QColor::fromRgba(Qc::ink));
  paintText(painter, placed(QRect(box.left(), box.top(), box.width(), titleHeight)),
            Qt::TextWordWrap | Qt::AlignLeading | Qt::AlignTop, text());
  painter.setFont(explanationFont());
  painter.setPen(QColor::fromRgba(Qc::body));
  const int top = box.top() + titleHeight + titleGap;
  paintText(painter, placed(QRect(box.left(), top, box.width(), height() - top)),
            Qt::TextWordWrap | Qt::AlignLeading | Qt::AlignTop, explanation_);
}

QString sentenceOf(const AppLocalizations& sentences, const char* during, const CallFailure& failure) {
  // A failure that carries an API error is an answer the core gave, so it is not reported; the
  // sentence is returned in both cases.
  if (failure.apiError() == nullptr) reportDefect(during, failure);
  return messages::humanMessage(sentences, failure);
}

QLineEdit* boxedField(const QString& key, const QString& hint, const QString& name, QWidget* parent) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(key);
  field->setPlaceholderText(hint);
  field->setAccessibleName(name);
  field->setFont(fontOfSize(15));
  field->setMinimumHeight(36);
  field->setStyleSheet(QStringLiteral("QLineEdit { background: #FFFFFF; border: 1px solid #E4E0D6; border-radius: 8px;"
                                      " padding: 4px 10px; } QLineEdit:focus { border-color: #1F5C97; }"
                                      " QLineEdit:disabled { color: #8A8F95; }"));
  return field;
}

}  // namespace quillet::app
