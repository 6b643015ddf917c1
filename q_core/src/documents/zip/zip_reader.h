// Finds one entry of a zip container and returns its unpacked bytes.
//
// Reads the container itself (end record, central directory, one local header)
// and unpacks only the wanted entry. Sizes come from the central directory and
// are judged before anything is unpacked; the real output is judged again.
#pragma once

#include "types/api_error.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace quillet {

inline constexpr std::uint32_t kZipEntryLimit = 512;

// The entry's bytes, or none when no entry has that name (compared byte for
// byte), or a refusal of the whole file.
Result<std::optional<std::vector<std::byte>>> read_zip(std::span<const std::byte> file,
                                                       std::string_view entry_name);

// The data of the entry whose local header starts at `offset`.
Result<std::vector<std::byte>> read_zip_entry(std::span<const std::byte> file,
                                              std::uint64_t offset, std::uint16_t method,
                                              std::uint64_t compressed_size);

}  // namespace quillet
