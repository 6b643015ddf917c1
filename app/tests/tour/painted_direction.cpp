#include "painted_direction.h"

#include "layout_reading.h"
#include "recorded_painting.h"
#include "widgets/bits/layout_marks.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QAbstractSpinBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVariant>

#include <algorithm>

namespace quillet::app::tour {

namespace {

// A field the user types in lays out what is typed as Qt's editing does; a
// text that reads as written takes the direction of that text.
bool leftBe(const QWidget& widget) {
  for (const QWidget* at = &widget; at != nullptr; at = at->parentWidget()) {
    if (at->property(kReadsAsWritten).toBool() || qobject_cast<const QLineEdit*>(at) != nullptr ||
        qobject_cast<const QAbstractSpinBox*>(at) != nullptr || qobject_cast<const QTextEdit*>(at) != nullptr ||
        qobject_cast<const QPlainTextEdit*>(at) != nullptr) {
      return true;
    }
    if (at->isWindow()) break;
  }
  return false;
}

// A text as compared: without the marks that draw nothing (those that steer
// the direction, the joiner an ellipsis keeps after an Arabic letter) and
// the ellipsis that cut it, its blanks made single.
QString bare(QString text) {
  text.removeIf([](QChar c) { return c.category() == QChar::Other_Format || c.unicode() == 0x2026; });
  return text.simplified();
}

// What a widget holds as its text: a label's, a button's, else its name for
// assistive technology.
QString ownText(const QWidget& widget) {
  if (const auto* label = qobject_cast<const QLabel*>(&widget)) return label->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) return button->text();
  return widget.accessibleName();
}

QString directionName(Qt::LayoutDirection direction) {
  return direction == Qt::RightToLeft ? QStringLiteral("rtl") : QStringLiteral("ltr");
}

QString alignName(Qt::Alignment side) {
  if (side & Qt::AlignHCenter) return QStringLiteral("center");
  return (side & Qt::AlignRight) ? QStringLiteral("right") : QStringLiteral("left");
}

QJsonObject aText(const PaintedText& text) {
  return {{QStringLiteral("text"), text.text},
          {QStringLiteral("direction"), directionName(text.layout.direction)},
          {QStringLiteral("align"), alignName(text.layout.horizontal)}};
}

QString quoted(const QString& text) {
  const QString shown = text.size() > 40 ? text.left(39) + QChar(0x2026) : text;
  return QStringLiteral("«%1»").arg(shown.simplified());
}

// A menu's entries are drawn by Qt's style sheet, each laid out by its first
// letter at the menu's start edge: that is what they were painted with.
PaintedDirections entriesOf(const QMenu& menu) {
  PaintedDirections painted;
  painted.read = true;
  painted.widget = menu.layoutDirection();
  painted.window = painted.widget;
  const Qt::Alignment start = (painted.widget == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
  for (const QAction* action : menu.actions()) {
    if (!action->isVisible() || action->isSeparator() || action->text().isEmpty()) continue;
    const QString text = action->text();
    painted.texts.push_back({text, {text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight, start}, Qt::AlignLeading});
    painted.sideShows.push_back(true);
  }
  return painted;
}

// Whether a text's side shows in the widget: there is room beside it, or it
// wraps onto lines of their own. A text that fills its widget stands at both
// edges at once.
bool sideShows(const QWidget& widget, const QString& text) {
  const qreal room = widget.contentsRect().width();
  const qreal wide = QFontMetricsF(widget.font()).horizontalAdvance(text);
  return wide < room - 2 || wide > room + 1;
}

// The window's direction, the rule's start: the window a widget stands in,
// past the layers laid over it.
Qt::LayoutDirection windowDirection(const QWidget& widget) {
  const QWidget* top = widget.window();
  return top->layoutDirection();
}

// Whether a text painted so is at a place the rule does not give it: in
// another direction, or at another side where its side shows.
bool outOfPlace(const PaintedText& text, const TextLayout& rule, bool sideShows) {
  if (rule.direction != text.layout.direction) return true;
  if (rule.horizontal == text.layout.horizontal) return false;
  const bool centred = (rule.horizontal & Qt::AlignHCenter) || (text.layout.horizontal & Qt::AlignHCenter);
  return centred || sideShows;
}

}  // namespace

PaintedDirections readPaintedDirections(QWidget& widget) {
  if (const auto* menu = qobject_cast<const QMenu*>(&widget)) return entriesOf(*menu);
  PaintedDirections painted;
  if (leftBe(widget) || widget.size().isEmpty()) return painted;
  painted.read = true;
  painted.widget = widget.layoutDirection();
  painted.window = windowDirection(widget);
  painted.leftToRight = readsLeftToRightAlways(widget);
  const quint64 before = lastPaintedSerial();
  testing::RecordedPainting device(widget.size(), widget.logicalDpiY());
  // The widget's own painting only: its children are widgets of their own.
  widget.render(&device, QPoint(), QRegion(), {});
  painted.texts = paintedOn(widget, before);
  QStringList noted;
  for (const PaintedText& text : painted.texts) {
    noted << bare(text.text);
    painted.sideShows.push_back(sideShows(widget, text.text));
  }
  QStringList runs;
  for (const testing::RecordedPainting::Drawn& drawn : device.drawn()) {
    const QString piece = bare(drawn.text);
    if (piece.isEmpty()) continue;
    if (std::none_of(noted.cbegin(), noted.cend(), [&](const QString& text) { return text.contains(piece); })) {
      runs << drawn.text;
    }
  }
  // Qt draws a text a run at a time, in the order they stand: the widget's
  // own text names it better, where it has one.
  if (!runs.isEmpty()) painted.pastTheHelper = ownText(widget).isEmpty() ? runs.join(u' ') : ownText(widget);
  return painted;
}

QString firstPaintedText(const PaintedDirections& painted) {
  if (!painted.pastTheHelper.isEmpty()) return painted.pastTheHelper;
  return painted.texts.empty() ? QString() : painted.texts.front().text;
}

void addPaintedTexts(QJsonObject& widget, const PaintedDirections& painted) {
  if (painted.texts.empty()) return;
  const QJsonObject first = aText(painted.texts.front());
  for (auto field = first.constBegin(); field != first.constEnd(); ++field) widget.insert(field.key(), field.value());
  if (painted.texts.size() == 1) return;
  QJsonArray others;
  for (auto text = painted.texts.cbegin() + 1; text != painted.texts.cend(); ++text) others.append(aText(*text));
  widget.insert(QStringLiteral("others"), others);
}

QStringList directionFaults(const ViewLayout& view) {
  QStringList faults;
  for (const PlacedWidget& widget : view.widgets) {
    const PaintedDirections& painted = widget.painted;
    if (!painted.pastTheHelper.isEmpty()) {
      faults << QStringLiteral("%1 paints %2 past the paint helper, in the direction of its first letter")
                    .arg(widget.key, quoted(painted.pastTheHelper));
    }
    for (std::size_t i = 0; i < painted.texts.size(); ++i) {
      const PaintedText& text = painted.texts[i];
      // The side asked, read from the window's start edge; a side asked as
      // an absolute one is not honoured, and such a text belongs at the start.
      TextLayout rule = textLayout(text.text, painted.window, text.absolute ? Qt::AlignLeading : text.asked);
      if (painted.leftToRight) rule.direction = Qt::LeftToRight;
      if (!outOfPlace(text, rule, painted.sideShows[i])) continue;
      faults << QStringLiteral("%1 paints %2 %3 at the %4; in its %5 window the rule gives %6 at the %7")
                    .arg(widget.key, quoted(text.text), directionName(text.layout.direction),
                         alignName(text.layout.horizontal), directionName(painted.window),
                         directionName(rule.direction), alignName(rule.horizontal));
    }
  }
  return faults;
}

}  // namespace quillet::app::tour
