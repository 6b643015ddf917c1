/*
 * Sets a list of styled runs into a text document and paints that document as the widget's
 * content. The constructor fills the document once; after that it is only laid out at one width or
 * another. heightForWidth answers from a cache where it can, while resizing and painting bring the
 * document back to the widget's own width. The restored text adds just the step from segments to
 * runs, where each segment's piece picks its look.
 */
#include "widgets/bits/restored_text.h"

#include "core/numbers_held_together.h"
#include "core/palette.h"
#include "core/text_style.h"
#include "widgets/bits/layout_marks.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextCursor>
#include <QTextOption>

#include <cmath>

namespace quillet::app {

namespace {

QTextCharFormat formatOf(Piece piece, qreal size) {
  QTextCharFormat format;
  switch (piece) {
    case Piece::words:
      format.setFont(fontOfSize(size));
      format.setForeground(QColor::fromRgba(Qc::ink));
      break;
    case Piece::restored:
      format.setFont(fontOfSize(size, QFont::DemiBold));
      format.setForeground(QColor::fromRgba(Qc::restored));
      format.setBackground(QColor::fromRgba(Qc::restoredFill));
      format.setUnderlineStyle(QTextCharFormat::DotLine);
      format.setUnderlineColor(QColor::fromRgba(Qc::restored));
      break;
    case Piece::unresolved:
      format.setFont(monoFontOfSize(size));
      format.setForeground(QColor::fromRgba(Qc::warning));
      format.setFontStrikeOut(true);
      break;
  }
  return format;
}

QList<TextOfRuns::Run> runsOf(const QList<Segment>& segments, qreal size) {
  QList<TextOfRuns::Run> runs;
  for (const Segment& segment : segments) {
    // Only an unresolved piece is set between isolate ends; a restored value runs on like the
    // words around it.
    runs << TextOfRuns::Run{segment.text(), formatOf(segment.piece(), size), segment.piece() == Piece::unresolved};
  }
  return runs;
}

constexpr qsizetype kHeightsKept = 64;

}  // namespace

TextOfRuns::TextOfRuns(const QList<Run>& runs, QWidget* parent) : QWidget(parent) {
  document_.setDocumentMargin(0);
  document_.setUndoRedoEnabled(false);
  // Each paragraph reads in its own direction, whatever the interface's.
  setProperty(kReadsAsWritten, true);
  QTextOption option = document_.defaultTextOption();
  option.setTextDirection(Qt::LayoutDirectionAuto);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  document_.setDefaultTextOption(option);
  QString whole;
  for (const Run& run : runs) whole += run.text;
  // A number reads as written in a sentence of either direction, also where
  // its groups fall into two runs; what is read out is the text as written.
  QString shown = whole;
  holdNumbersTogether(shown);
  QTextCursor cursor(&document_);
  qsizetype at = 0;
  for (const Run& run : runs) {
    // Runs are cut from `shown` by their written lengths, so holding numbers together must not
    // change the length. "costs 12 " and "500" are cut at 0 and 9, the blank before 500 staying in
    // the first.
    const QString part = shown.sliced(at, run.text.size());
    if (!run.aToken) {
      cursor.insertText(part, run.format);
    } else {
      // The isolate's ends in the token's face, as fragments of their own: the
      // token's fragment holds the token as written.
      QTextCharFormat ends;
      ends.setFont(run.format.font(), QTextCharFormat::FontPropertiesAll);
      cursor.insertText(QString(QChar(0x2066)), ends);
      cursor.insertText(part, run.format);
      cursor.insertText(QString(QChar(0x2069)), ends);
    }
    // The isolate's ends are not in `shown`, so they don't count here.
    at += run.text.size();
  }
  setAccessibleName(whole);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

void TextOfRuns::layOut(int width) const {
  // Setting the width lays the whole text out again, so an unchanged width is skipped.
  if (!qFuzzyCompare(document_.textWidth(), qreal(width))) document_.setTextWidth(width);
}

int TextOfRuns::heightForWidth(int width) const {
  // A known width leaves the document as it is laid out. Entries stay true because the runs are
  // set only in the constructor.
  if (const auto known = heights_.constFind(width); known != heights_.constEnd()) return *known;
  // A window dragged wider asks for every width on the way: keep a few.
  if (heights_.size() >= kHeightsKept) heights_.clear();
  layOut(width);
  // Rounded up, so that a fraction of a pixel is not cut off the last line.
  const int height = static_cast<int>(std::ceil(document_.size().height()));
  heights_.insert(width, height);
  return height;
}

QSize TextOfRuns::sizeHint() const {
  const int width = 480;
  return {width, heightForWidth(width)};
}

QSize TextOfRuns::minimumSizeHint() const { return {120, 0}; }

void TextOfRuns::resizeEvent(QResizeEvent* event) {
  layOut(width());
  QWidget::resizeEvent(event);
}

void TextOfRuns::paintEvent(QPaintEvent* event) {
  // Needed again after the resize: a height asked for another width since then may have left the
  // document laid out at that one.
  layOut(width());
  QPainter painter(this);
  QAbstractTextDocumentLayout::PaintContext context;
  context.clip = event->rect();
  context.palette.setColor(QPalette::Text, QColor::fromRgba(Qc::ink));
  document_.documentLayout()->draw(&painter, context);
}

RestoredText::RestoredText(const QList<Segment>& segments, qreal size, QWidget* parent)
    : TextOfRuns(runsOf(segments, size), parent) {}

}  // namespace quillet::app
