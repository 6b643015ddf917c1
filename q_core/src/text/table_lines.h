// A text read as a table written in plain lines: lines run between line
// feeds, and within a line two or more spaces, or a tab, part the cells, so
// that a first name and a surname with one space between stay one cell.
#pragma once

#include "text/word_search.h"

#include <string_view>
#include <vector>

namespace quillet {

// Every line in text order; the part after the last line feed is a line too,
// even when empty, so an empty text has one empty line. A carriage return
// before a line feed stays inside its line.
std::vector<ByteSpan> line_spans(std::string_view text);

// The cells of one line, as byte ranges of the line; empty cells are not
// made. A carriage return that ends the line belongs to no cell.
std::vector<ByteSpan> cell_spans(std::string_view line);

}  // namespace quillet
