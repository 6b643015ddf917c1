// Whole fixture files, named by their path below the fixtures folder.
#pragma once

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace quillet::testing {

// The bytes of the file; a missing one fails the calling test.
inline std::string fixture_file(std::string_view relative_path) {
  const std::filesystem::path path = std::filesystem::path(QUILLET_FIXTURES_DIR) / relative_path;
  EXPECT_TRUE(std::filesystem::is_regular_file(path)) << "missing fixture " << path;
  return read_file(path);
}

}  // namespace quillet::testing
