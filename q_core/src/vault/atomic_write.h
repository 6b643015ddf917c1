// Replacing a file so that a reader sees the old or the new content, never a
// mixture, with access for the owner alone.
#pragma once

#include "types/api_error.h"
#include "platform/file_system.h"
#include "vault/write_permit.h"

#include <cstddef>
#include <filesystem>
#include <span>
#include <string_view>

namespace quillet {

// Writes `content` as the complete new content of `target` through a
// temporary file beside it: the target's name with its extension replaced by
// `temporary_extension` ("qv.new" for "vault.qv"). Without a permit for the
// target nothing is touched. Failures are storage failures labelled with
// `label`; the target keeps its previous content on every failure and no
// temporary file is left behind.
Result<void> write_atomic(FileSystem& fs, const WritePermit& permit,
                          const std::filesystem::path& target,
                          std::string_view temporary_extension,
                          std::span<const std::byte> content, std::string_view label);

// The temporary file that write_atomic uses for `target`.
std::filesystem::path temporary_path(const std::filesystem::path& target,
                                     std::string_view temporary_extension);

}  // namespace quillet
