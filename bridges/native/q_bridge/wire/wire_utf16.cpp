/*
 * Converts UTF-16 to UTF-8 in two passes, one to size and one to write. Both walk the text through
 * `scalar_at` and `utf8_length`, which keeps the size and the bytes written in agreement; a change
 * to either helper reaches both passes.
 */
#include "wire_utf16.h"

#include <cstdint>

namespace quillet {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool is_high_surrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The scalar value that starts at `at`, and how many units it took.
char32_t scalar_at(std::u16string_view units, std::size_t at, std::size_t& taken) {
  const char16_t unit = units[at];
  taken = 1;
  if (is_high_surrogate(unit) && at + 1 < units.size() && is_low_surrogate(units[at + 1])) {
    taken = 2;
    // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
    return 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
           (static_cast<char32_t>(units[at + 1]) - 0xDC00);
  }
  // `taken` stays 1, so the unit after an unpaired surrogate is still read on its own.
  if (is_high_surrogate(unit) || is_low_surrogate(unit)) return kReplacement;
  return unit;
}

std::size_t utf8_length(char32_t scalar) {
  return scalar < 0x80 ? 1 : scalar < 0x800 ? 2 : scalar < 0x10000 ? 3 : 4;
}

}  // namespace

std::size_t utf8_size_of_utf16(std::u16string_view units) {
  std::size_t size = 0;
  for (std::size_t at = 0, taken = 0; at < units.size(); at += taken)
    size += utf8_length(scalar_at(units, at, taken));
  return size;
}

// `out` has no bound here; the caller must provide the counted size.
void write_utf16_as_utf8(std::u16string_view units, std::byte* out) {
  const auto put = [&out](std::uint32_t byte) { *out++ = static_cast<std::byte>(byte); };
  for (std::size_t at = 0, taken = 0; at < units.size(); at += taken) {
    const char32_t c = scalar_at(units, at, taken);
    switch (utf8_length(c)) {
      case 1: put(c); break;
      // U+00E9 becomes C3 A9: the top bits go in the lead byte, the low six in the continuation.
      case 2: put(0xC0 | (c >> 6)), put(0x80 | (c & 0x3F)); break;
      case 3: put(0xE0 | (c >> 12)), put(0x80 | ((c >> 6) & 0x3F)), put(0x80 | (c & 0x3F)); break;
      default:
        put(0xF0 | (c >> 18)), put(0x80 | ((c >> 12) & 0x3F));
        put(0x80 | ((c >> 6) & 0x3F)), put(0x80 | (c & 0x3F));
    }
  }
}

}  // namespace quillet
