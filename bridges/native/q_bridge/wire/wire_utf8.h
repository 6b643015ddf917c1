// Strict UTF-8 for texts on the wire: no overlong forms, no surrogates,
// nothing above U+10FFFF, no sequence cut short. The wire library needs
// nothing of the core, so it carries this check itself.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

namespace quillet {

// Where the valid part of the bytes ends, or nullopt when all of them are
// valid UTF-8.
std::optional<std::size_t> utf8_valid_prefix_end(std::span<const std::byte> bytes);

}  // namespace quillet
