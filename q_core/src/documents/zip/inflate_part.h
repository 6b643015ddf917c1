// Unpacks one DEFLATE-packed zip part, bounded by the part limits.
#pragma once

#include "types/api_error.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quillet {

// No part of a document may unpack to more than 8 MiB, nor to more than 200
// times its packed size.
inline constexpr std::size_t kPartLimitBytes = 8 * 1024 * 1024;
inline constexpr std::uint32_t kPartLimitMib = 8;
inline constexpr std::uint64_t kPartRatioLimit = 200;

// Inflates raw DEFLATE (no zlib header). Stops after one byte past the part
// limit, so a stream that lies about its size costs at most that much memory.
Result<std::vector<std::byte>> inflate_part(std::span<const std::byte> packed);

// The refusal of a part that unpacks past the part limit.
ApiError part_too_large_refusal();

// A malformedDocument refusal with the sentence as its detail.
ApiError malformed_refusal(std::string sentence);

}  // namespace quillet
