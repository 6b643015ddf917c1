// Whether the running operation may write the core's files. It may only while
// it holds writing.lock of the data directory the file lies in: without that
// lock another instance could write the same file at the same moment, so that
// a change reported saved is lost or one reported failed lands. Reading needs
// no permit.
#pragma once

#include "types/api_error.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quillet {

class WritePermit {
public:
  // Outside an operation nothing may be written.
  WritePermit() = default;
  // The operation holds writing.lock of `data_dir`.
  static WritePermit granted(std::filesystem::path data_dir);
  // writing.lock could not be taken; `why` says what stood in the way
  // ("the path is a directory, not a file").
  static WritePermit refused(std::string why);

  // Success when `target` lies in the data directory whose writing.lock is
  // held; otherwise a storage failure labelled `label` that names
  // writing.lock and why it is not held.
  Result<void> check(const std::filesystem::path& target, std::string_view label) const;

private:
  std::optional<std::filesystem::path> dir_;
  std::string why_ = "no operation holds it";
};

}  // namespace quillet
