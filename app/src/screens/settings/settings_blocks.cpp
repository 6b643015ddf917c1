/*
 * Builds and paints the cards, switches, picks and links that settings rooms are put together
 * from. The controls ask for a change and do not make it: a switch or pick goes on showing the
 * value it was built with, and the switch and number cards emit changeAsked with the wanted value.
 * A new value appears when the owner saves it and builds the card again. The buttons painted here
 * pass their keys through pressedByEnter(), and LinkText takes both its height and its painted
 * text from shapeAt(), so the two agree.
 */
#include "screens/settings/settings_blocks.h"

#include "core/messages.h"
#include "core/palette.h"
#include "core/session_state/ground.h"
#include "core/text_style.h"
#include "widgets/bits/glyph.h"
#include "widgets/bits/layout_marks.h"
#include "widgets/bits/painted_text.h"
#include "widgets/bits/plain_enter.h"
#include "widgets/bits/plain_label.h"
#include "widgets/bits/q_button.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace quillet::app {

namespace {

constexpr qreal cardRadius = 10;
// Between a link's text and its focus ring.
constexpr int ring = 2;

QLabel* helpText(const QString& text) { return wrappedLabel(text, fontOfSize(12.5), Qc::body); }

// A card's own padding and the gap between its lines.
void padAsACard(QVBoxLayout& column) {
  column.setContentsMargins(16, 14, 16, 14);
  column.setSpacing(6);
}

// Takes the edge before the fill, while Panelled's constructor takes the fill first. Both are
// plain colour numbers, so the compiler would not notice a swap.
void paintCard(QWidget& widget, QRgb edge = Qc::hairline, QRgb fill = Qc::white) {
  QPainter painter(&widget);
  painter.setRenderHint(QPainter::Antialiasing, true);
  Qc::panel(QColor::fromRgba(fill), cardRadius, QColor::fromRgba(edge))
      .paint(painter, QRectF(widget.rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

// A plain widget that draws a panel behind its children.
class Panelled : public QWidget {
 public:
  Panelled(QRgb fill, QRgb edge) : fill_(fill), edge_(edge) {}

 protected:
  void paintEvent(QPaintEvent*) override { paintCard(*this, edge_, fill_); }

 private:
  QRgb fill_;
  QRgb edge_;
};

// A small icon that stands before a line of text.
class IconMark : public QWidget {
 public:
  IconMark(Glyph icon, int size, QRgb colour) : icon_(icon), colour_(colour) { setFixedSize(size, size); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    paintGlyph(painter, icon_, rect(), QColor::fromRgba(colour_));
  }

 private:
  Glyph icon_;
  QRgb colour_;
};

// The switch itself: a track with its thumb at the end of the value it shows.
class Toggle : public QAbstractButton {
 public:
  // The toggle draws no text, so the name given here is all a screen reader has to tell it by.
  Toggle(const QString& key, bool value, const QString& name) {
    setObjectName(key);
    setCheckable(true);
    setChecked(value);
    setAccessibleName(name);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
  }
  QSize sizeHint() const override { return {40, 24}; }

 protected:
  // The shown value changes only when the card is built again.
  void nextCheckState() override {}
  // Enter is handled first; other keys go to the base class, which is what makes Space work.
  void keyPressEvent(QKeyEvent* event) override {
    if (!pressedByEnter(*this, *event)) QAbstractButton::keyPressEvent(event);
  }
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // At the hinted 40 by 24 this leaves a track of 36 by 16, and half its height, 8, as the
    // radius gives round ends.
    const QRectF track = QRectF(rect()).adjusted(2, 4, -2, -4);
    const QColor on = QColor::fromRgba(Qc::accent);
    painter.setPen(isChecked() ? QPen(on, 1) : QPen(QColor::fromRgba(Qc::caption), 1));
    painter.setBrush(isChecked() ? on : QColor::fromRgba(Qc::hairline));
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    const qreal d = track.height() - 4;
    // The thumb stands at the end when on, in the reading direction.
    const bool atRight = isChecked() == (layoutDirection() == Qt::LeftToRight);
    // With a track from 2 to 38 and a thumb 12 wide, the thumb starts at 24 on the right and at 4
    // on the left, 2 inside the track either way. In a right-to-left layout "on" is the left
    // position.
    const qreal x = atRight ? track.right() - 2 - d : track.left() + 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(Qc::white));
    painter.drawEllipse(QRectF(x, track.top() + 2, d, d));
    if (hasFocus()) {
      painter.setPen(QPen(QColor::fromRgba(Qc::link), 1.5));
      painter.setBrush(Qt::NoBrush);
      // The inset of 0.75 is half the pen's width, so the outer side of the ring just touches the
      // widget's left and right borders and is not clipped.
      painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 2.75, -0.75, -2.75), 10, 10);
    }
  }
};

}  // namespace

// True means the key was used up and must not go on to the base class. The key is judged before
// the click, and the button is not touched after it, because a click handler may rebuild the room
// the button stands in.
bool pressedByEnter(QAbstractButton& button, const QKeyEvent& event) {
  const bool enter = isPlainEnter(event);
  if (enter) button.click();
  return enter;
}

// The change is laid over the settings as last read and the result is saved as a whole, so `read`
// should be current. The save is detached: the caller neither waits for it nor learns here how it
// ended.
void savePreferences(Ground& ground, const Settings& read, const PreferenceChange& change) {
  ground.saveConfig(withPreferences(read, change)).detach();
}

QWidget* nothingReadYet() {
  QLabel* line = plainLabel(QStringLiteral("\u2026"), fontOfSize(12.5), QColor::fromRgba(Qc::body));
  line->setObjectName(QStringLiteral("settings-nothing-read"));
  return line;
}

// The block comes back without a parent; the layout it is added to gives it one.
QWidget* roomTitle(const QString& title, const QString& explanation) {
  auto* block = new QWidget();
  auto* column = new QVBoxLayout(block);
  column->setContentsMargins(2, 4, 2, 6);
  column->setSpacing(4);
  column->addWidget(wrappedLabel(title, fontOfSize(20, QFont::DemiBold), Qc::ink));
  column->addWidget(helpText(explanation));
  return block;
}

// Callers put their own widgets into content_, a layout nested under the title and explanation, so
// the card's heading and padding stay the same whatever is added.
Card::Card(const QString& key, const QString& title, const QString& explanation, QWidget* parent)
    : QWidget(parent) {
  setObjectName(key);
  auto* column = new QVBoxLayout(this);
  padAsACard(*column);
  column->addWidget(wrappedLabel(title, fontOfSize(14, QFont::Bold), Qc::ink));
  // An empty explanation gets no label at all, since even an empty one would take up a line and a
  // gap.
  if (!explanation.isEmpty()) column->addWidget(helpText(explanation));
  content_ = new QVBoxLayout();
  content_->setContentsMargins(0, 4, 0, 0);
  content_->setSpacing(8);
  column->addLayout(content_);
}

void Card::paintEvent(QPaintEvent*) { paintCard(*this); }

QWidget* fixedNote(const QString& title, const QString& explanation) {
  auto* note = new Panelled(Qc::fillWarm, Qc::edgeLight);
  auto* column = new QVBoxLayout(note);
  padAsACard(*column);
  auto* head = new QHBoxLayout();
  head->setSpacing(6);
  // Aligned to the top so that the lock stays beside the first line when the title wraps.
  head->addWidget(new IconMark(Glyph::lock, 13, Qc::caption), 0, Qt::AlignTop);
  head->addWidget(wrappedLabel(title, fontOfSize(13.5, QFont::DemiBold), Qc::secondary), 1);
  column->addLayout(head);
  column->addWidget(helpText(explanation));
  return note;
}

QWidget* specRow(const QString& label, const QString& value) {
  auto* row = new QWidget();
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(8);
  QLabel* caption = wrappedLabel(label, fontOfSize(11.5), Qc::caption);
  // One fixed width for every caption makes the values of stacked rows start at the same place; a
  // longer caption wraps within it.
  caption->setFixedWidth(110);
  line->addWidget(caption, 0, Qt::AlignTop);
  QLabel* shown = wrappedLabel(value, monoFontOfSize(12.5), Qc::ink);
  // Lets the user mark the value with the mouse and copy it.
  selectableText(*shown, Qt::TextSelectableByMouse);
  line->addWidget(shown, 1);
  return row;
}

Dot::Dot(bool on, QWidget* parent) : QWidget(parent), on_(on) { setFixedSize(8, 8); }

void Dot::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor::fromRgba(on_ ? Qc::link : Qc::caption));
  painter.drawEllipse(QRectF(rect()));
}

RoomPick::RoomPick(const QString& key, const QString& text, bool selected, QWidget* parent)
    : QAbstractButton(parent), selected_(selected) {
  setObjectName(key);
  setText(text);
  setCheckable(true);
  setChecked(selected);
  setFont(fontOfSize(13, selected ? QFont::DemiBold : QFont::Normal));
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  // A pick only reports the tap; the chosen one follows what is saved.
  connect(this, &QAbstractButton::toggled, this, [this](bool) {
    // A click flips the checked state before clicked is emitted, and this puts it back. For an
    // unselected pick: the click sets true, this sets false, toggled fires once more, and the test
    // now finds both equal, which ends the recursion. Listeners to clicked therefore still see the
    // old state.
    if (isChecked() != selected_) setChecked(selected_);
  });
}

// The width follows the current font, so a selected pick, being bolder, asks for more room. A font
// 17 high would give 29 and is raised to 30.
QSize RoomPick::sizeHint() const {
  const QFontMetrics metrics(font());
  return {metrics.horizontalAdvance(text()) + 26, std::max(30, metrics.height() + 12)};
}

void RoomPick::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, true);
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  // Focus wins over selection for the edge colour; a selected pick with focus is still known by
  // its fill and text.
  const QRgb edge = hasFocus() ? Qc::link : (selected_ ? Qc::edgeWarm : Qc::hairline);
  Qc::panel(QColor::fromRgba(selected_ ? Qc::restoredFill : Qc::page), box.height() / 2, QColor::fromRgba(edge))
      .paint(painter, box);
  painter.setPen(QColor::fromRgba(selected_ ? Qc::restored : Qc::secondary));
  paintText(painter, rect(), Qt::AlignCenter, text());
}

void RoomPick::keyPressEvent(QKeyEvent* event) {
  if (!pressedByEnter(*this, *event)) QAbstractButton::keyPressEvent(event);
}

// The key names the toggle and not the card, unlike in Card and NumberCard, which take the key for
// themselves.
SwitchCard::SwitchCard(const QString& key, bool value, const QString& title, const QString& explanation,
                       QWidget* parent)
    : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(16, 14, 16, 14);
  row->setSpacing(12);
  auto* words = new QVBoxLayout();
  words->setSpacing(4);
  words->addWidget(wrappedLabel(title, fontOfSize(14, QFont::Bold), Qc::ink));
  words->addWidget(helpText(explanation));
  row->addLayout(words, 1);
  toggle_ = new Toggle(key, value, title);
  row->addWidget(toggle_, 0, Qt::AlignTop);
  // The toggle does not flip itself on a click, so isChecked() is still the old value here and its
  // opposite is what the user asks for.
  connect(toggle_, &QAbstractButton::clicked, this, [this] { emit changeAsked(!toggle_->isChecked()); });
}

void SwitchCard::paintEvent(QPaintEvent*) { paintCard(*this); }

// The step depends on the value before the change: 1 below 20, 5 below 60, 15 from there on. So 19
// goes up to 20, 20 up to 25 and 60 up to 75. Going back need not retrace the way: 20 goes down to
// 15, and 15 up to 16.
quint32 steppedValue(quint32 value, int direction, quint32 minimum, quint32 maximum) {
  const qint64 step = value < 20 ? 1 : value < 60 ? 5 : 15;
  // Worked out in signed 64 bits, because 0 minus 1 in quint32 would wrap to a huge number and be
  // clamped to the maximum. Here it is -1 and ends at the minimum, which must not exceed the
  // maximum.
  const qint64 next = static_cast<qint64>(value) + (direction < 0 ? -step : step);
  return static_cast<quint32>(std::clamp<qint64>(next, minimum, maximum));
}

NumberCard::NumberCard(const QString& key, const Shape& shape, QWidget* parent) : QWidget(parent) {
  setObjectName(key);
  auto* column = new QVBoxLayout(this);
  padAsACard(*column);
  auto* row = new QHBoxLayout();
  row->setSpacing(8);
  row->addWidget(wrappedLabel(shape.title, fontOfSize(14, QFont::Bold), Qc::ink), 3);
  minus_ = new QButton(key + QStringLiteral("-minus"), QStringLiteral("\u2212"));
  plus_ = new QButton(key + QStringLiteral("-plus"), QStringLiteral("+"));
  // The sign alone would not tell a screen reader which number the button changes, so the title
  // goes before it.
  minus_->setAccessibleName(shape.title + QStringLiteral(" \u2212"));
  plus_->setAccessibleName(shape.title + QStringLiteral(" +"));
  // At a limit the button in that direction is disabled, so a click cannot ask for the value
  // already shown.
  minus_->setEnabled(shape.minimum < shape.value);
  plus_->setEnabled(shape.value < shape.maximum);
  QLabel* value = plainLabel(QString::number(shape.value), fontOfSize(16, QFont::Bold), QColor::fromRgba(Qc::accent));
  value->setObjectName(key + QStringLiteral("-value"));
  // Room for three digits keeps the buttons from shifting when the value goes from 9 to 10 or 100;
  // a longer number can still widen the label.
  value->setMinimumWidth(QFontMetrics(value->font()).horizontalAdvance(QStringLiteral("000")));
  value->setAlignment(Qt::AlignCenter);
  // The unit may say more than a word ("0 = never"): it wraps rather than
  // lose its end.
  QLabel* unit = wrappedLabel(shape.unit, fontOfSize(11.5), Qc::caption, key + QStringLiteral("-unit"));
  row->addWidget(minus_, 0, Qt::AlignVCenter);
  row->addWidget(value, 0, Qt::AlignVCenter);
  row->addWidget(plus_, 0, Qt::AlignVCenter);
  row->addWidget(unit, 2, Qt::AlignVCenter);
  column->addLayout(row);
  column->addWidget(helpText(shape.explanation));
  // The handlers keep their own copy, since `shape` belongs to the caller. It is not updated: each
  // click steps from the value the card was built with, and going further needs a card built with
  // the new one.
  const Shape bounds = shape;
  connect(minus_, &QAbstractButton::clicked, this,
          [this, bounds] { emit changeAsked(steppedValue(bounds.value, -1, bounds.minimum, bounds.maximum)); });
  connect(plus_, &QAbstractButton::clicked, this,
          [this, bounds] { emit changeAsked(steppedValue(bounds.value, +1, bounds.minimum, bounds.maximum)); });
}

void NumberCard::paintEvent(QPaintEvent*) { paintCard(*this); }

IconButton::IconButton(const QString& key, Glyph icon, const QString& name, QWidget* parent)
    : QAbstractButton(parent), icon_(icon) {
  setObjectName(key);
  setToolTip(name);
  setAccessibleName(name);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setFixedSize(sizeHint());
}

void IconButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, true);
  // The sand background shows under the mouse or with focus, but the outline only with focus, so
  // keyboard users can tell the two apart.
  if (underMouse() || hasFocus()) {
    painter.setPen(hasFocus() ? QPen(QColor::fromRgba(Qc::link), 1.5) : Qt::NoPen);
    painter.setBrush(QColor::fromRgba(Qc::fillSand));
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
  }
  // A 16 by 16 box around the middle, whatever the button's size: at 28 wide it runs from 6 to 22.
  const QRectF box(width() / 2.0 - 8, height() / 2.0 - 8, 16, 16);
  paintGlyph(painter, icon_, box, QColor::fromRgba(isEnabled() ? Qc::accent : Qc::caption));
}

void IconButton::keyPressEvent(QKeyEvent* event) {
  if (!pressedByEnter(*this, *event)) QAbstractButton::keyPressEvent(event);
}

// text(), the tooltip and the accessible name keep the full wording; cutting happens only in what
// is painted, so the whole can still be read when the link is narrow.
LinkText::LinkText(const QString& key, const QString& text, QRgb colour, QWidget* parent)
    : QAbstractButton(parent), colour_(colour) {
  setObjectName(key);
  setProperty(kMeantToElide, true);
  setText(text);
  setAccessibleName(text);
  setToolTip(text);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  QFont underlined = fontOfSize(13.5, QFont::Medium);
  underlined.setUnderline(true);
  setFont(underlined);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// The base text is the full sentence with the name set apart by theirOwnWord(); without a name
// that call is left out and adds nothing. around_ is what later switches on wrapping, and the size
// policy is replaced because the other constructor fixed the height to one line.
LinkText::LinkText(const QString& key, const AroundAName& text, QRgb colour, QWidget* parent)
    : LinkText(key, text.before + (text.name.isEmpty() ? QString() : messages::theirOwnWord(text.name)) + text.after,
               colour, parent) {
  around_ = text;
  QSizePolicy wrapping(QSizePolicy::Preferred, QSizePolicy::Preferred);
  wrapping.setHeightForWidth(true);
  setSizePolicy(wrapping);
}

// Decides what is shown at a width. Plain text is cut at its end. Text around a name stays whole
// if it fits, wraps whole if there is no name to cut, and otherwise has its name shortened, on one
// line if enough of the name remains.
LinkText::Shape LinkText::shapeAt(int width) const {
  const QFontMetrics metrics(font());
  const int room = width - 2 * ring;
  if (!around_) return {metrics.elidedText(text(), Qt::ElideRight, room), false};
  if (metrics.horizontalAdvance(text()) <= room) return {text(), false};
  const AroundAName& a = *around_;
  if (a.name.isEmpty()) return {text(), true};
  // Measures the line with an empty name, so whatever theirOwnWord() adds is counted too. At width
  // 204 the room is 200; if the rest takes 150, the name gets 50. With "MMM…" 45 wide that is
  // enough for one line, while at width 194 only 40 remain and the text wraps.
  const int forTheName = room - metrics.horizontalAdvance(a.before + messages::theirOwnWord(QString()) + a.after);
  // A name cut to a letter or two says nothing: then the words wrap, and
  // the name is cut only to the width of a line.
  const bool oneLine = forTheName >= metrics.horizontalAdvance(QStringLiteral("MMM\u2026"));
  const QString name = metrics.elidedText(a.name, Qt::ElideRight, oneLine ? forTheName : room);
  return {a.before + messages::theirOwnWord(name) + a.after, !oneLine};
}

QString LinkText::shownAt(int width) const { return shapeAt(width).text; }

bool LinkText::wrapsAt(int width) const { return shapeAt(width).wraps; }

QSize LinkText::sizeHint() const {
  const QFontMetrics metrics(font());
  return {metrics.horizontalAdvance(text()) + 2 * ring, metrics.height() + 2 * ring};
}

// Lets a layout squeeze the link down to a letter and an ellipsis; with its full text as the
// minimum, a long name would force the whole row wider.
QSize LinkText::minimumSizeHint() const {
  return {QFontMetrics(font()).horizontalAdvance(QStringLiteral("M\u2026")), sizeHint().height()};
}

bool LinkText::hasHeightForWidth() const { return around_.has_value(); }

// Measures with the same shape, the same inner width and the same word wrap that paintEvent()
// uses. If one of them changes alone, the last line may be cut off or space left empty.
int LinkText::heightForWidth(int width) const {
  const Shape shape = shapeAt(width);
  if (!shape.wraps) return sizeHint().height();
  const QRect wrapped = QFontMetrics(font()).boundingRect(QRect(0, 0, width - 2 * ring, QWIDGETSIZE_MAX),
                                                          Qt::TextWordWrap, shape.text);
  // Never lower than a single line, so a wrapping link cannot end up smaller than one that does
  // not wrap.
  return std::max(wrapped.height() + 2 * ring, sizeHint().height());
}

void LinkText::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect box = rect().adjusted(ring, ring, -ring, -ring);
  painter.setPen(QColor::fromRgba(colour_));
  const Shape shape = shapeAt(width());
  // Leading alignment follows the reading direction, and wrapping is on only when the shape asks
  // for it, so a shortened single line is not broken at its spaces.
  paintText(painter, box, Qt::AlignVCenter | Qt::AlignLeading | (shape.wraps ? Qt::TextWordWrap : 0), shape.text,
            text());
  if (hasFocus()) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QColor::fromRgba(Qc::link), 1.2));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.6, 0.6, -0.6, -0.6), 4, 4);
  }
}

void LinkText::keyPressEvent(QKeyEvent* event) {
  if (!pressedByEnter(*this, *event)) QAbstractButton::keyPressEvent(event);
}

}  // namespace quillet::app
