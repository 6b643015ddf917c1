// Reads the tab-separated fixture tables of the scanner tests.
#pragma once

#include <string>
#include <vector>

namespace quillet::testing {

// The rows of QUILLET_FIXTURES_DIR/scanner/<name>, each split at tabs; lines
// that start with "#" and empty lines are skipped. Fails the test when the
// file cannot be read.
std::vector<std::vector<std::string>> read_fixture_rows(const std::string& name);

}  // namespace quillet::testing
