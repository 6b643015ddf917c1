// A hash of a short text for the scanner's own tables (FNV-1a): words are a
// few bytes long, so a stronger hash would cost more than the probes it saves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quillet {

inline std::size_t text_hash(std::string_view text) {
  std::uint64_t h = 14695981039346656037ull;
  for (const char c : text) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return static_cast<std::size_t>(h ^ (h >> 32));
}

}  // namespace quillet
