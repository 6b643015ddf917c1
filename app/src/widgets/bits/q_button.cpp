/*
 * Sizes, paints and hit-tests a push button from one geometry function. shapeFor works out the
 * rectangles for a given width, left to right, and the size hints, the painting and the click test
 * all go through it, so a click counts on the body that was drawn. Setters that change
 * measurements store their value and call reshape, which renews the size policy and the accessible
 * texts and asks for a new layout; those that change only colours just repaint. The geometry isn't
 * kept between calls: it is worked out anew from the current label, font, badge, icon and enabled
 * state.
 */
#include "widgets/bits/q_button.h"

#include "core/palette.h"
#include "core/text_style.h"
#include "widgets/bits/painted_text.h"
#include "widgets/bits/plain_enter.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace quillet::app {

namespace {

constexpr int ring = 2;  // room around the body for the focus ring
constexpr int padX = 16;
constexpr int padY = 9;
constexpr int minBodyHeight = 36;
// A compact button stands in the rows of controls that share the workspace
// column with the document's text.
constexpr int compactPadY = 6;
constexpr int compactMinBodyHeight = 28;
constexpr qreal radius = 9;
constexpr int glyphSide = 16;
constexpr int gap = 8;
constexpr int badgePadX = 7;
constexpr int hintGap = 10;
// The least width a long hint holds beside the body, and the most sizeHint asks for it; a wider
// row still gives it all that is left.
constexpr int hintMinWidth = 120;
constexpr int hintMaxWidth = 360;
constexpr qreal disabledOpacity = 0.75;

QFont labelFont() { return fontOfSize(13.5, QFont::DemiBold); }
QFont badgeFont() { return fontOfSize(11.5, QFont::DemiBold); }
QFont hintFont() { return fontOfSize(12); }

int wrappedHeight(const QFont& font, const QString& text, int width) {
  // No text takes no height. Below, the width is held to at least 1 for a label squeezed to
  // nothing, and the tall box lets wrapped lines run down.
  if (text.isEmpty()) return 0;
  const QFontMetrics metrics(font);
  return metrics.boundingRect(QRect(0, 0, std::max(width, 1), 100000), Qt::TextWordWrap, text).height();
}

// Measured as the painted label is laid out, rounded up, so a line laid out
// at this width never wraps. The plain advance of a string is narrower than
// its laid-out line for joined scripts (Arabic measures a few pixels short).
int lineWidth(const QFont& font, const QString& text) {
  if (text.isEmpty()) return 0;
  const QRectF line = QFontMetricsF(font).boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::TextSingleLine, text);
  return static_cast<int>(std::ceil(line.width()));
}

int widestWord(const QFont& font, const QString& text) {
  int widest = 0;
  // Splits at plain spaces only, so words joined by a no-break space count as one.
  for (const QString& word : text.split(QChar(u' '), Qt::SkipEmptyParts)) {
    widest = std::max(widest, lineWidth(font, word));
  }
  return widest;
}

QColor blend(const QColor& under, const QColor& over, qreal share) {
  return QColor::fromRgbF(under.redF() + (over.redF() - under.redF()) * share,
                          under.greenF() + (over.greenF() - under.greenF()) * share,
                          under.blueF() + (over.blueF() - under.blueF()) * share);
}

}  // namespace

// Where each piece goes at one width, left to right; painting mirrors it for
// right-to-left languages.
struct QButton::Shape {
  QRect body;
  QRect glyph;
  QRect label;
  QRect badge;
  QRect hint;
  // Counts the ring above and below, so it is the whole widget's height.
  int height = 0;
};

QButton::QButton(const QString& key, const QString& label, QWidget* parent) : QAbstractButton(parent) {
  setObjectName(key);
  setFocusPolicy(Qt::StrongFocus);
  // Has the button repaint when the mouse enters or leaves; paintEvent reads underMouse() for the
  // hover tint.
  setAttribute(Qt::WA_Hover);
  setFont(labelFont());
  setText(label);
  reshape();
}

void QButton::setLabel(const QString& label) {
  setText(label);
  reshape();
}

void QButton::setLabelsItTakes(const QStringList& labels) {
  labelsItTakes_ = labels;
  reshape();
}

void QButton::setFilled(bool filled) {
  filled_ = filled;
  update();
}

void QButton::setColour(std::optional<QColor> colour) {
  colour_ = colour;
  update();
}

QColor QButton::colour() const { return colour_.value_or(QColor::fromRgba(Qc::accent)); }

void QButton::setBadge(std::optional<quint64> count) {
  // A count of 0 still shows a chip; only an empty optional takes it away.
  badge_ = count;
  reshape();
}

void QButton::setCompact(bool compact) {
  compact_ = compact;
  reshape();
}

void QButton::setGlyph(std::optional<Glyph> glyph) {
  glyph_ = glyph;
  reshape();
}

void QButton::setHint(const QString& hint) {
  hint_ = hint;
  reshape();
}

void QButton::reshape() {
  // With a hint the button expands to take the rest of the row for it; otherwise Maximum keeps it
  // from growing past its size hint.
  QSizePolicy policy(showsHint() ? QSizePolicy::Expanding : QSizePolicy::Maximum, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  setAccessibleDescription(showsHint() ? hint_ : QString());
  renameForAssistiveTechnology();
  updateGeometry();
  update();
}

void QButton::renameForAssistiveTechnology() {
  // With a label, assistive technology reads it; an icon alone is named by
  // its tooltip.
  setAccessibleName(text().isEmpty() ? toolTip() : QString());
}

int QButton::fixedWidth() const {
  int width = 2 * padX;
  // An icon alone needs no gap after it: 32 + 16 = 48, against 56 with a label.
  if (glyph_) width += glyphSide + (text().isEmpty() ? 0 : gap);
  if (badge_) width += gap + lineWidth(badgeFont(), QString::number(*badge_)) + 2 * badgePadX;
  return width;
}

int QButton::labelRoom() const {
  int room = lineWidth(font(), text());
  for (const QString& label : labelsItTakes_) room = std::max(room, lineWidth(font(), label));
  return room;
}

int QButton::labelWordRoom() const {
  int room = widestWord(font(), text());
  for (const QString& label : labelsItTakes_) room = std::max(room, widestWord(font(), label));
  return room;
}

int QButton::leastHintWidth() const { return std::min(hintMinWidth, lineWidth(hintFont(), hint_)); }

int QButton::bodyNaturalWidth() const { return fixedWidth() + labelRoom(); }

QButton::Shape QButton::shapeFor(int width) const {
  Shape shape;
  const int inner = std::max(0, width - 2 * ring);
  const int natural = bodyNaturalWidth();
  const int labelNatural = lineWidth(font(), text());
  const int fixedParts = fixedWidth();

  int bodyWidth = inner;
  int hintWidth = 0;
  if (showsHint()) {
    // The label gives way before the hint does. With a natural body of 150, fixed parts of 56 and
    // a least hint of 120, a width of 300 leaves 296 inside: the body keeps 150 and the hint gets
    // 136. At 240 the body shrinks to 106, its label wraps in 50, and the hint keeps 120. Once the
    // body is down to its fixed parts, the hint shrinks too, to nothing at last.
    bodyWidth = std::min(natural, std::max(fixedParts, inner - hintGap - leastHintWidth()));
    hintWidth = std::max(0, inner - bodyWidth - hintGap);
  }
  // Held to the current label's own line: room kept for a longer label it may take goes to the
  // centring below.
  const int labelWidth = std::max(0, std::min(labelNatural, bodyWidth - fixedParts));

  const QString badgeText = badge_ ? QString::number(*badge_) : QString();
  const QFontMetrics badgeMetrics(badgeFont());
  const int badgeWidth = badge_ ? badgeMetrics.horizontalAdvance(badgeText) + 2 * badgePadX : 0;
  const int badgeHeight = badge_ ? badgeMetrics.height() + 4 : 0;
  const int labelHeight = text().isEmpty() ? 0 : wrappedHeight(font(), text(), labelWidth);
  const int contentHeight = std::max({labelHeight, glyph_ ? glyphSide : 0, badgeHeight});
  // Content 16 high asks for 34 and gets the minimum of 36; a label wrapped to 36 makes the body
  // 54.
  const int bodyHeight = compact_ ? std::max(compactMinBodyHeight, contentHeight + 2 * compactPadY)
                                  : std::max(minBodyHeight, contentHeight + 2 * padY);
  const int hintHeight = hintWidth > 0 ? wrappedHeight(hintFont(), hint_, hintWidth) : 0;
  // A hint wrapped over many lines can be taller than the body; both are then centred on the same
  // middle.
  shape.height = 2 * ring + std::max(bodyHeight, hintHeight);

  const int middle = shape.height / 2;
  shape.body = QRect(ring, middle - bodyHeight / 2, bodyWidth, bodyHeight);
  // The content stands centred in the body.
  int x = ring + (bodyWidth - (fixedParts - 2 * padX) - labelWidth) / 2;
  if (glyph_) {
    shape.glyph = QRect(x, middle - glyphSide / 2, glyphSide, glyphSide);
    x += glyphSide + (text().isEmpty() ? 0 : gap);
  }
  shape.label = QRect(x, middle - labelHeight / 2, labelWidth, labelHeight);
  x += labelWidth;
  if (badge_) shape.badge = QRect(x + gap, middle - badgeHeight / 2, badgeWidth, badgeHeight);
  if (hintWidth > 0) {
    // QRect::right() is the last column inside the rectangle, so the gap starts one past it.
    shape.hint = QRect(shape.body.right() + 1 + hintGap, middle - hintHeight / 2, hintWidth, hintHeight);
  }
  return shape;
}

QSize QButton::sizeHint() const {
  int width = 2 * ring + bodyNaturalWidth();
  if (showsHint()) width += hintGap + std::min(hintMaxWidth, lineWidth(hintFont(), hint_));
  // The height belongs to this very width: a hint cut to 360 wraps, and its extra lines are
  // counted.
  return {width, heightForWidth(width)};
}

QSize QButton::minimumSizeHint() const {
  // The label may wrap down to one word a line, but the widest word of any label it takes still
  // fits.
  int width = 2 * ring + fixedWidth() + std::min(labelRoom(), labelWordRoom());
  if (showsHint()) width += hintGap + leastHintWidth();
  return {width, heightForWidth(width)};
}

int QButton::heightForWidth(int width) const { return shapeFor(width).height; }

bool QButton::hitButton(const QPoint& pos) const {
  // Mirrored as the painting is, or clicks would miss the body in a right-to-left window. The
  // focus ring's room and the hint take no click.
  return QStyle::visualRect(layoutDirection(), rect(), shapeFor(width()).body).contains(pos);
}

bool QButton::event(QEvent* event) {
  // The tooltip is the name of a button without a label, so a new one must renew that name.
  if (event->type() == QEvent::ToolTipChange) renameForAssistiveTechnology();
  return QAbstractButton::event(event);
}

void QButton::changeEvent(QEvent* event) {
  // Being enabled or disabled drops or brings the hint, and with it the policy, the size and the
  // description.
  if (event->type() == QEvent::EnabledChange) reshape();
  QAbstractButton::changeEvent(event);
}

void QButton::keyPressEvent(QKeyEvent* event) {
  // Enter presses it as Space does.
  if (isPlainEnter(*event)) {
    // Returning here leaves the event accepted, so the same Enter does not travel on to a parent
    // that acts on it.
    animateClick();
    return;
  }
  QAbstractButton::keyPressEvent(event);
}

void QButton::paintEvent(QPaintEvent*) {
  const Shape shape = shapeFor(width());
  const Qt::LayoutDirection direction = layoutDirection();
  // Mirrors within the widget when right to left: in a width of 300, a box 150 wide at 2 moves to
  // 148.
  const auto placed = [&](const QRect& box) { return QStyle::visualRect(direction, rect(), box); };
  const bool enabled = isEnabled();
  const QColor tone = colour();
  const QColor white = QColor::fromRgba(Qc::white);

  QColor fill;
  QColor ink;
  std::optional<QColor> edge;
  if (filled_) {
    fill = enabled ? tone : QColor::fromRgba(Qc::hairline);
    ink = white;
    // Pressed is asked before hovered, since a button held down by the mouse is under it too.
    if (enabled && isDown()) {
      fill = tone.darker(125);
    } else if (enabled && underMouse()) {
      fill = tone.darker(110);
    }
  } else {
    fill = enabled ? white : QColor::fromRgba(Qc::page);
    ink = enabled ? tone : QColor::fromRgba(Qc::caption);
    edge = QColor::fromRgba(enabled ? Qc::edgeWarm : Qc::hairline);
    if (enabled && isDown()) {
      fill = blend(white, tone, 0.14);
    } else if (enabled && underMouse()) {
      fill = blend(white, tone, 0.06);
    }
  }

  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setLayoutDirection(direction);
  if (!enabled) painter.setOpacity(disabledOpacity);

  const QRectF body = QRectF(placed(shape.body));
  painter.setPen(edge ? QPen(*edge, 1) : QPen(Qt::NoPen));
  painter.setBrush(fill);
  // Half a pixel in, the 1-pixel edge falls on whole pixels and stays inside the body.
  painter.drawRoundedRect(body.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);

  if (glyph_) paintGlyph(painter, *glyph_, placed(shape.glyph), ink);
  if (!text().isEmpty()) {
    painter.setFont(font());
    painter.setPen(ink);
    paintText(painter, placed(shape.label), Qt::AlignCenter | Qt::TextWordWrap, text());
  }
  if (badge_) {
    QColor chip = filled_ ? white : ink;
    chip.setAlphaF(filled_ ? 0.24 : 0.12);
    const QRectF box = placed(shape.badge);
    painter.setPen(Qt::NoPen);
    painter.setBrush(chip);
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.setFont(badgeFont());
    painter.setPen(ink);
    paintText(painter, box, Qt::AlignCenter, QString::number(*badge_));
  }

  // The hint shows just when the button is disabled, so full opacity must return first or it would
  // fade with the body.
  painter.setOpacity(1.0);
  if (hasFocus()) {
    painter.setPen(QPen(QColor::fromRgba(Qc::link), 2));
    painter.setBrush(Qt::NoBrush);
    // A pen 2 wide, centred 1 outside the body, fills exactly the room `ring` keeps.
    painter.drawRoundedRect(body.adjusted(-1, -1, 1, 1), radius + 1, radius + 1);
  }
  // Empty when no hint is due, and also when the row leaves it no width.
  if (!shape.hint.isEmpty()) {
    painter.setFont(hintFont());
    painter.setPen(QColor::fromRgba(Qc::caption));
    paintText(painter, placed(shape.hint), Qt::AlignLeading | Qt::AlignVCenter | Qt::TextWordWrap, hint_);
  }
}

}  // namespace quillet::app
