// Whole fixture files, named by their path below the fixtures folder.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace quillet::testing {

// The bytes of the file; a missing one fails the calling test.
inline std::string fixture_file(std::string_view relative_path) {
  const std::string path = std::string(QUILLET_FIXTURES_DIR) + "/" + std::string(relative_path);
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << "missing fixture " << path;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace quillet::testing
