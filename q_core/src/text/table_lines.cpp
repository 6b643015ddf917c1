#include "text/table_lines.h"

namespace quillet {
namespace {

bool is_blank_between_cells(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::vector<ByteSpan> line_spans(std::string_view text) {
  std::vector<ByteSpan> lines;
  std::size_t start = 0;
  for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', start)) {
    lines.push_back({start, at});
    start = at + 1;
  }
  lines.push_back({start, text.size()});
  return lines;
}

std::vector<ByteSpan> cell_spans(std::string_view line) {
  // A line read from a file with CRLF line ends still ends in CR; as part of
  // the last cell it would make that cell another value than the same word
  // elsewhere.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  std::vector<ByteSpan> cells;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && is_blank_between_cells(line[at])) ++at;
    if (at == line.size()) break;
    const std::size_t start = at;
    while (at < line.size() && line[at] != '\t' &&
           !(line[at] == ' ' && at + 1 < line.size() && line[at + 1] == ' '))
      ++at;
    cells.push_back({start, at});
  }
  return cells;
}

}  // namespace quillet
