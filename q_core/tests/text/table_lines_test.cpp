/*
 * Checks how table text is cut, first into lines and then each line into cells. Both functions
 * return byte spans with the end left out, so a span's length is end minus start.
 */
#include "text/table_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillet {
namespace {

TEST(LineSpans, RunBetweenLineFeeds) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<ByteSpan> lines;
  };
  // In "ab\n" the line feed at 2 belongs to no line, and the last line starts and ends at 3.
  const Case cases[] = {
      {"empty text: one empty line", "", {{0, 0}}},
      {"a closing line feed opens an empty last line", "ab\n", {{0, 2}, {3, 3}}},
      {"carriage returns stay in their line", "ab\r\ncd", {{0, 3}, {4, 6}}},
      {"empty lines between", "a\n\nb", {{0, 1}, {2, 2}, {3, 4}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(line_spans(c.text), c.lines);
  }
}

TEST(CellSpans, TwoSpacesOrATabPartCells) {
  struct Case {
    const char* name;
    std::string line;
    std::vector<ByteSpan> cells;
  };
  // The two bytes of "ö" make "Köln" five bytes long, so its cell runs from 11 to 16 and the tab
  // sits at 16.
  const Case cases[] = {
      {"one space stays inside a cell", "Anna Berg  K\xC3\xB6ln\tX", {{0, 9}, {11, 16}, {17, 18}}},
      {"leading blanks skipped, one trailing space kept", "  a  b ", {{2, 3}, {5, 7}}},
      {"blank lines have no cells", "   \t ", {}},
      {"empty line", "", {}},
      {"the carriage return of a CRLF line is in no cell", "Anna  Berg\r", {{0, 4}, {6, 10}}},
      {"two trailing spaces end the cell", "a b  \r", {{0, 3}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(cell_spans(c.line), c.cells);
  }
}

}  // namespace
}  // namespace quillet
