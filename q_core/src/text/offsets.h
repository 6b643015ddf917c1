// Offsets between the UI's UTF-16 code units and the core's UTF-8 bytes.
#pragma once

#include "types/api_error.h"

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace quillet {

// The UTF-16 code units of one character.
inline std::uint32_t utf16_units(char32_t cp) { return cp >= 0x10000 ? 2 : 1; }

// The UTF-16 code units of a whole text.
std::size_t utf16_units(std::string_view text);

// Fail with badSpan and the sentences users see.
Result<std::size_t> unit_to_byte_offset(std::string_view text, std::size_t units);
Result<std::size_t> byte_to_unit_offset(std::string_view text, std::size_t bytes);
Result<std::pair<std::size_t, std::size_t>> byte_span_to_units(std::string_view text,
                                                               std::size_t start, std::size_t end);

// For converting many offsets of one long text: one pass builds checkpoints,
// then every conversion costs a binary search and a short walk. Results and
// refusals are exactly those of the functions above.
class OffsetIndex {
public:
  explicit OffsetIndex(std::string_view text);
  Result<std::size_t> unit_to_byte(std::size_t units) const;
  Result<std::size_t> byte_to_unit(std::size_t bytes) const;
  Result<std::pair<std::size_t, std::size_t>> byte_span_to_units(std::size_t start,
                                                                 std::size_t end) const;
  std::size_t total_units() const { return total_units_; }

private:
  struct Checkpoint {
    std::size_t byte;
    std::size_t unit;
  };
  std::string_view text_;
  std::vector<Checkpoint> checkpoints_;  // every ~64 bytes, on character boundaries
  std::size_t total_units_ = 0;
};

}  // namespace quillet
