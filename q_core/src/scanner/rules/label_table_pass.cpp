#include "scanner/rules/label_table_pass.h"

#include "scanner/rules/label_hit.h"
#include "scanner/rules/label_shapes.h"
#include "text/normalize.h"
#include "text/trim.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>

namespace quillet {
namespace {

// Cells of a row may drift this many characters from their header cell.
constexpr std::size_t kColumnSlack = 2;

struct Cell {
  std::string_view text;
  std::size_t start = 0;   // byte offset within its line
  std::size_t column = 0;  // characters before it in its line; in a delimited text, its place in the row
};

bool starts_character(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

struct Line {
  std::size_t offset = 0;
  std::vector<Cell> cells;
};

// A cell runs to the next tab, the next space followed by another space, or
// the end of the line; so a single space stays inside a cell. Columns are
// counted in characters, so that a name with an umlaut in an earlier cell does
// not push the rest of its row out of line.
std::vector<Cell> aligned_cells_of(std::string_view line) {
  std::vector<Cell> cells;
  std::size_t i = 0;
  std::size_t column = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t') {
      ++i;
      ++column;
      continue;
    }
    const std::size_t start = i;
    const std::size_t start_column = column;
    while (i < line.size() && line[i] != '\t' &&
           !(line[i] == ' ' && i + 1 < line.size() && line[i + 1] == ' ')) {
      if (starts_character(line[i])) ++column;
      ++i;
    }
    cells.push_back({line.substr(start, i - start), start, start_column});
  }
  return cells;
}

// In a delimited text a row's cells lie between its separators, empty ones
// included, and a cell is known by its place in the row. A blank line has none.
std::vector<Cell> delimited_cells_of(std::string_view line, FieldSeparator separator) {
  std::vector<Cell> cells;
  if (is_blank(line)) return cells;
  FieldReader reader(separator);
  std::size_t start = 0;
  for (std::size_t i = 0; i <= line.size(); ++i) {
    if (i < line.size() && !reader.separates(line[i])) continue;
    cells.push_back({line.substr(start, i - start), start, cells.size()});
    start = i + 1;
  }
  return cells;
}

// The lines of a text with their cells, one at a time: only the lines of a
// table are kept, not those of the whole text.
class LineReader {
public:
  LineReader(std::string_view text, FieldSeparator separator) : text_(text), separator_(separator) {}

  std::optional<Line> next() {
    if (offset_ > text_.size()) return std::nullopt;
    const std::size_t feed = text_.find('\n', offset_);
    std::size_t end = feed == std::string_view::npos ? text_.size() : feed;
    // A CR LF line end is no part of the last cell: with it, the last header
    // of a Windows text file would never match its label.
    if (end > offset_ && text_[end - 1] == '\r') --end;
    const std::string_view line = text_.substr(offset_, end - offset_);
    Line read{offset_, separator_ == FieldSeparator::None ? aligned_cells_of(line)
                                                          : delimited_cells_of(line, separator_)};
    offset_ = feed == std::string_view::npos ? text_.size() + 1 : feed + 1;
    return read;
  }

private:
  std::string_view text_;
  FieldSeparator separator_;
  std::size_t offset_ = 0;
};

std::string_view unquoted(std::string_view value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    return trim_white_space(value.substr(1, value.size() - 2));
  }
  return value;
}

// A header cell in its machine form ("date_of_birth", "Date-of-Birth") heads
// the same column as the label written with spaces: "_" and "-" read as
// spaces on both sides, so the label "e-mail" still meets the header "E-Mail";
// spaces in a row count as one, and none stand at the ends.
std::string header_form(std::string_view label) {
  std::string form = nfc_lower(label);
  std::size_t out = 0;
  for (char c : form) {
    if (c == '_' || c == '-') c = ' ';
    if (c == ' ' && (out == 0 || form[out - 1] == ' ')) continue;
    form[out++] = c;
  }
  if (out > 0 && form[out - 1] == ' ') --out;
  form.resize(out);
  return form;
}

// The first keyword in list order for each header form, built when the first
// table is found.
class HeaderKeywords {
public:
  explicit HeaderKeywords(std::span<const LabelKeyword> keywords) : keywords_(keywords) {}

  const LabelKeyword* find(std::string_view header) {
    if (by_form_.empty()) {
      for (const LabelKeyword& keyword : keywords_) by_form_.try_emplace(header_form(keyword.keyword), &keyword);
    }
    // A single space before a tab stays in the cell as cut; it must not keep a
    // header from its label, or the column under it would leave in clear.
    const auto found = by_form_.find(header_form(without_trailing_colons(trim_white_space(header))));
    return found == by_form_.end() ? nullptr : found->second;
  }

private:
  std::span<const LabelKeyword> keywords_;
  std::unordered_map<std::string, const LabelKeyword*> by_form_;
};

// Each row's cells lie in column order, so the cells near a header cell are
// found by a search rather than a walk through the row: a row of tens of
// thousands of cells under as many headers stays fast.
struct TableForm {
  bool delimited = false;
  std::size_t slack = kColumnSlack;

  // A quoted cell of a delimited text holds its value inside the quotes.
  std::string_view value_of(std::string_view cell) const {
    const std::string_view value = trim_white_space(cell);
    return delimited ? unquoted(value) : value;
  }
};

void read_column(const Cell& header, std::string_view header_text, const LabelKeyword& keyword,
                 std::span<const Line> rows, const TableForm& form, const DateWords& dates,
                 std::vector<ScanHit>& hits) {
  SharedTextPool sentences;
  const std::size_t from = header.column > form.slack ? header.column - form.slack : 0;
  for (const Line& row : rows) {
    auto cell = std::lower_bound(row.cells.begin(), row.cells.end(), from,
                                 [](const Cell& c, std::size_t column) { return c.column < column; });
    for (; cell != row.cells.end() && cell->column <= header.column + form.slack; ++cell) {
      const std::string_view value = form.value_of(cell->text);
      if (value.empty() || !table_value_ok(keyword.shape, value, dates)) continue;
      const std::uint64_t start =
          row.offset + cell->start + static_cast<std::size_t>(value.data() - cell->text.data());
      hits.push_back(label_hit_under(keyword, header_text, start, start + value.size(), sentences));
    }
  }
}

}  // namespace

void find_values_under_headers(std::string_view text, FieldSeparator separator,
                               std::span<const LabelKeyword> keywords, const DateWords& dates,
                               std::vector<ScanHit>& hits) {
  // A delimited text names a cell by its place alone.
  const bool delimited = separator != FieldSeparator::None;
  const TableForm form{delimited, delimited ? 0 : kColumnSlack};
  // A table is a line of two or more cells and the lines under it with as
  // many; the line that ends a table may head the next one.
  LineReader lines(text, separator);
  HeaderKeywords header_keywords(keywords);
  std::optional<Line> header = lines.next();
  std::vector<Line> rows;
  while (header) {
    std::optional<Line> line = lines.next();
    if (header->cells.size() < 2) {
      header = std::move(line);
      continue;
    }
    rows.clear();
    while (line && line->cells.size() == header->cells.size()) {
      rows.push_back(std::move(*line));
      line = lines.next();
    }
    for (const Cell& cell : header->cells) {
      if (rows.empty()) break;
      const std::string_view header_text = delimited ? form.value_of(cell.text) : cell.text;
      if (const LabelKeyword* keyword = header_keywords.find(header_text)) {
        read_column(cell, header_text, *keyword, rows, form, dates, hits);
      }
    }
    header = std::move(line);
  }
}

}  // namespace quillet
