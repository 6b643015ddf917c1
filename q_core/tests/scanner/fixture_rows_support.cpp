/*
 * Loads a fixture table into rows of string fields, one row per data line, for tests that loop
 * over them.
 */
#include "scanner/fixture_rows_support.h"

#include <gtest/gtest.h>

#include <fstream>

namespace quillet::testing {

std::vector<std::vector<std::string>> read_fixture_rows(const std::string& name) {
  const std::string path = std::string(QUILLET_FIXTURES_DIR) + "/scanner/" + name;
  std::ifstream in(path);
  // ASSERT_TRUE needs a void function, so an unreadable file is recorded as a failure here and the
  // caller still gets an empty table.
  EXPECT_TRUE(in.good()) << "cannot read " << path;
  std::vector<std::vector<std::string>> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line.front() == '#') continue;
    std::vector<std::string> fields;
    std::size_t from = 0;
    // Runs once more than there are tabs, so empty fields survive: "a\t\tb" gives three fields,
    // and a trailing tab gives an empty last one.
    for (;;) {
      const std::size_t tab = line.find('\t', from);
      fields.push_back(
          line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
      if (tab == std::string::npos) break;
      from = tab + 1;
    }
    rows.push_back(std::move(fields));
  }
  return rows;
}

}  // namespace quillet::testing
