// The arithmetic of a document text that needs no layout: its lines, its page
// edges, how the scroll offset of one column maps onto the other's, and how
// the boxes of a selection merge so each spot is filled once. Offsets are
// UTF-16 indexes into the text; lines are counted by line feeds alone and
// numbered from 0.
//
// It lives below the widgets because the line gutter, the document views and
// the workspace's columns all use it, and none of them should reach sideways
// into another's folder for it.
#pragma once

#include <QRectF>
#include <QString>
#include <QtGlobal>

#include <span>
#include <vector>

namespace quillet::app {

// A half-open stretch of a text, in UTF-16 units: a word, a mark, a selection
// as (smaller, larger).
struct TextRange {
  qsizetype start = 0;
  qsizetype end = 0;
  bool empty() const { return start >= end; }
  bool operator==(const TextRange&) const = default;
};

// Where a page begins in a text: the offset of the character that starts it
// (a form feed in the document's own text, the line feed standing for it in
// the text that would leave) and the page's number. The bridge's page edge
// record carries the same two numbers.
struct PageStart {
  qsizetype offset = 0;
  quint32 page = 0;
  bool operator==(const PageStart&) const = default;
};

// 0, then the offset after each line feed: one entry per line, so a text that
// ends with a line feed has an empty last line.
std::vector<qsizetype> lineStarts(QStringView text);

// The line that holds the offset: the number of line feeds before it. A
// negative offset is on line 0; one past the end on the last line.
int lineOfOffset(QStringView text, qsizetype offset);

// One edge per form feed, at the form feed, for pages 2, 3, 4 …: the first
// page has no edge.
std::vector<PageStart> edgesOfDocument(QStringView text);

// The heights of the pages both columns show, paired in the order of the
// leading column; `from` and `to` are always of equal length.
struct PairedHeights {
  std::vector<qreal> from;
  std::vector<qreal> to;
};

// Pairs the heights of the same page in two columns. Heights that are NaN
// (not found in the layout) are left out; where column B names a page twice,
// its later height counts.
PairedHeights alignedEdges(std::span<const PageStart> edgesA, std::span<const qreal> heightsA,
                           std::span<const PageStart> edgesB, std::span<const qreal> heightsB);

// The scroll offset the following column takes when the leading one is at
// `offset`: between two paired edges it moves in proportion, above the first
// in proportion to the first pair, beyond the last towards the two extents
// (the columns' largest scroll offsets). Without pairs it maps the extents
// onto each other. Always within 0 … toExtent.
qreal inStepOffset(std::span<const qreal> heightsFrom, std::span<const qreal> heightsTo, qreal offset,
                   qreal fromExtent, qreal toExtent);

// The boxes of a selection merged into one rectangle per stretch of a row, so
// that boxes of runs in different styles, which touch or overlap, are filled
// once. A box joins the first row whose top lies less than 1.0 from its own;
// boxes of a row more than 0.01 apart stay apart. Callers pass the boxes in
// view: rows are found by a scan.
std::vector<QRectF> paintedOnce(std::span<const QRectF> boxes);

}  // namespace quillet::app
