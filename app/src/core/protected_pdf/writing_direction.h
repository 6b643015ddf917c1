// Which way a text reads, line by line: the document columns and both PDFs
// lay a text out in runs of lines of one direction. A token's Latin letters
// never decide it, so a protected Arabic line still reads right to left.
#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace quillet::app::protected_pdf {

enum class Direction { leftToRight, rightToLeft };

// A run of lines of one writing direction, joined with line feeds.
struct DirectionBlock {
  bool rtl = false;
  QString text;

  bool operator==(const DirectionBlock&) const = default;
  // "rtl" or "ltr", ": " and the text with every line feed shown as "⏎".
  QString toString() const;
};

size_t qHash(const DirectionBlock& block, size_t seed = 0) noexcept;

// The first strong character decides, tokens left out; none: no direction.
std::optional<Direction> paragraphDirection(const QString& line);

// The text's lines in blocks; a line without direction joins the block it
// stands in. An empty text gives one block holding one empty line.
QList<DirectionBlock> directionBlocks(const QString& text);

// The direction of the text's first block.
Direction theWayTheTextReads(const QString& text);

}  // namespace quillet::app::protected_pdf
