/*
 * Works out the direction and the side of a text, draws it so, and keeps a note of it on the
 * widget. `paintText` runs the whole path: the layout comes from the widget or the painter, is
 * turned into flags, and is drawn either by Qt or line by line here. The notes live in a dynamic
 * property of each widget, while one counter numbers them across all widgets, so a reader can take
 * the serial before a repaint and ask afterwards for what came later.
 */
#include "widgets/bits/painted_text.h"

#include "core/label_direction.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QTextLayout>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>

namespace quillet::app {

namespace {

// Every repaint adds notes, so without a limit a widget's list would grow for as long as it lives.
constexpr std::size_t kNotesKept = 64;
constexpr char kNotes[] = "quillet-painted-texts";
constexpr char kLeftToRight[] = "quillet-reads-left-to-right";

struct Notes {
  std::deque<PaintedText> texts;
};

quint64 lastSerial = 0;

std::shared_ptr<Notes> notesOf(const QWidget& widget) {
  return widget.property(kNotes).value<std::shared_ptr<Notes>>();
}

// Lays the lines out as QPainter::drawText does for such a text (the same
// breaks, the same heights, so a widget keeps the size Qt measured for it)
// and draws each with its words against the right edge.
void drawLinesToTheRight(QPainter& painter, const QRectF& rect, int flags, QString text) {
  // `QTextLayout` breaks a line at the separator, not at a newline.
  text.replace(QLatin1Char('\n'), QChar::LineSeparator);
  QTextOption option;
  option.setTextDirection((flags & Qt::TextForceRightToLeft)  ? Qt::RightToLeft
                          : (flags & Qt::TextForceLeftToRight) ? Qt::LeftToRight
                                                               : painter.layoutDirection());
  option.setWrapMode((flags & Qt::TextWrapAnywhere) ? QTextOption::WrapAnywhere : QTextOption::WordWrap);
  QTextLayout layout(text, painter.font(), painter.device());
  layout.setTextOption(option);
  const qreal leading = QFontMetricsF(painter.font(), painter.device()).leading();
  qreal height = -leading;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(std::max<qreal>(0, rect.width()));
    height = std::ceil(height + leading);
    line.setPosition(QPointF(0, height));
    height += line.height();
  }
  layout.endLayout();

  qreal top = rect.y();
  if (flags & Qt::AlignBottom) {
    top += rect.height() - height;
  } else if (flags & Qt::AlignVCenter) {
    top += (rect.height() - height) / 2;
  }
  // Clips only a text that overflows its box, and not when the caller asked for no clipping.
  const bool clip = !(flags & Qt::TextDontClip) && (height > rect.height() || top < rect.y());
  painter.save();
  if (clip) painter.setClipRect(rect, Qt::IntersectClip);
  for (int i = 0; i < layout.lineCount(); ++i) {
    const QTextLine line = layout.lineAt(i);
    // Where its words end, whatever blank the line keeps after them.
    const QRectF words = line.naturalTextRect();
    // Shifts each line by its own words' end, so a blank kept at the break does not push the last
    // letter inwards.
    line.draw(&painter, QPointF(rect.right() - words.right(), top));
  }
  painter.restore();
}

// The side a text is asked to stand at, from the start edge.
Qt::Alignment fromTheStart(Qt::Alignment asked) {
  // Leading and trailing share their bits with left and right, so a plain left or right is read as
  // start or end too; justified text falls to the start.
  if (asked & Qt::AlignHCenter) return Qt::AlignHCenter;
  if (asked & Qt::AlignTrailing) return Qt::AlignTrailing;
  return Qt::AlignLeading;
}

}  // namespace

TextLayout textLayout(const QString& text, Qt::LayoutDirection widget, Qt::Alignment asked) {
  const bool rightToLeft = widget == Qt::RightToLeft;
  const Qt::Alignment fromStart = fromTheStart(asked);
  Qt::Alignment side = Qt::AlignHCenter;
  if (fromStart == Qt::AlignLeading) side = rightToLeft ? Qt::AlignRight : Qt::AlignLeft;
  if (fromStart == Qt::AlignTrailing) side = rightToLeft ? Qt::AlignLeft : Qt::AlignRight;
  // The side is final here, a trailing text in a right-to-left widget being at the left;
  // `Qt::AlignAbsolute` keeps Qt from mirroring it again.
  return {labelDirection(text, rightToLeft ? Qt::RightToLeft : Qt::LeftToRight), side | Qt::AlignAbsolute};
}

void readsLeftToRight(QWidget& widget, bool always) { widget.setProperty(kLeftToRight, always); }

// A widget never marked has no such property, which reads as false.
bool readsLeftToRightAlways(const QWidget& widget) { return widget.property(kLeftToRight).toBool(); }

TextLayout textLayoutOn(const QWidget& widget, const QString& text, Qt::Alignment asked) {
  Qt::LayoutDirection direction = widget.layoutDirection();
  if (direction == Qt::LayoutDirectionAuto) direction = QGuiApplication::layoutDirection();
  TextLayout layout = textLayout(text, direction, asked);
  // Set after the side is chosen, so only the reading direction changes and the text stays where
  // the widget's direction put it.
  if (readsLeftToRightAlways(widget)) layout.direction = Qt::LeftToRight;
  return layout;
}

int laidOutFlags(int flags, const TextLayout& layout) {
  // Old bits must go first: a leftover side or forced direction would stand beside the new one and
  // contradict it.
  flags &= ~(Qt::TextForceLeftToRight | Qt::TextForceRightToLeft | Qt::AlignHorizontal_Mask);
  flags |= static_cast<int>(layout.horizontal);
  return flags | (layout.direction == Qt::RightToLeft ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight);
}

bool wrappedToTheRight(int flags, const QString& text) {
  const int leftToQt = Qt::TextShowMnemonic | Qt::TextHideMnemonic | Qt::TextSingleLine | Qt::TextJustificationForced |
                       Qt::TextIncludeTrailingSpaces;
  return (flags & Qt::TextWordWrap) && (flags & Qt::AlignRight) && !(flags & leftToQt) &&
         !text.contains(QLatin1Char('\t'));
}

QString ledByItsDirection(const QString& text, Qt::LayoutDirection widget) {
  const Qt::LayoutDirection rule = textLayout(text, widget, Qt::AlignLeading).direction;
  const Qt::LayoutDirection firstLetter = text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
  // A text with no strong letter counts as left to right here, so it gets a mark only where the
  // rule says right to left.
  if (rule == firstLetter) return text;
  return QChar(rule == Qt::RightToLeft ? 0x200F : 0x200E) + text;
}

QWidget* paintedWidget(const QPainter& painter) {
  QPaintDevice* device = painter.device();
  // The device type is what makes the cast below valid; an image or a printer gives null.
  if (device == nullptr || device->devType() != QInternal::Widget) return nullptr;
  return static_cast<QWidget*>(device);
}

void paintText(QPainter& painter, const QRectF& box, int flags, const QString& text, const QString& whole) {
  QWidget* widget = paintedWidget(painter);
  Qt::LayoutDirection direction = widget != nullptr ? widget->layoutDirection() : painter.layoutDirection();
  if (direction == Qt::LayoutDirectionAuto) direction = QGuiApplication::layoutDirection();
  // The direction comes from the whole text, since a cut may have dropped the letters that decide
  // it; what is drawn is still `text`.
  const QString& ruled = whole.isEmpty() ? text : whole;
  const Qt::Alignment asked = fromTheStart(Qt::Alignment(QFlag(flags)));
  const TextLayout layout = widget != nullptr ? textLayoutOn(*widget, ruled, asked) : textLayout(ruled, direction, asked);
  drawLaidOut(painter, box, laidOutFlags(flags, layout), text);
  if (widget != nullptr && !ruled.isEmpty()) {
    // The flags go in as given, because `asked` has already lost the absolute bit that the note
    // records.
    notePainted(*widget, ruled, layout, Qt::Alignment(QFlag(flags)) & Qt::AlignHorizontal_Mask);
  }
}

void drawLaidOut(QPainter& painter, const QRectF& box, int flags, const QString& text) {
  if (text.isEmpty()) return;
  if (wrappedToTheRight(flags, text)) {
    drawLinesToTheRight(painter, box, flags, text);
  } else {
    painter.drawText(box, flags, text);
  }
}

void notePainted(QWidget& widget, const QString& text, const TextLayout& layout, Qt::Alignment asked) {
  std::shared_ptr<Notes> notes = notesOf(widget);
  if (!notes) {
    notes = std::make_shared<Notes>();
    // The property holds a shared pointer, so later notes are added through it without setting the
    // property again.
    widget.setProperty(kNotes, QVariant::fromValue(notes));
  }
  notes->texts.push_back({text, layout, fromTheStart(asked), ++lastSerial, asked.testFlag(Qt::AlignAbsolute)});
  if (notes->texts.size() > kNotesKept) notes->texts.pop_front();
}

quint64 lastPaintedSerial() { return lastSerial; }

std::vector<PaintedText> paintedOn(const QWidget& widget, quint64 after) {
  std::vector<PaintedText> texts;
  if (const std::shared_ptr<Notes> notes = notesOf(widget)) {
    // With `after` at 40 the notes from 41 on are returned, as far as the widget still keeps them.
    std::copy_if(notes->texts.cbegin(), notes->texts.cend(), std::back_inserter(texts),
                 [after](const PaintedText& text) { return text.serial > after; });
  }
  return texts;
}

}  // namespace quillet::app
