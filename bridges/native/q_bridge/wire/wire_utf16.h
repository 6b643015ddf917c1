// The app's texts are UTF-16 and go on the wire as UTF-8. The size is counted
// first so that the bytes can be written straight into their place, with no
// copy of the text in between. An unpaired surrogate cannot be UTF-8 and
// becomes U+FFFD, so every text the app sends passes the library's check.
#pragma once

#include <cstddef>
#include <string_view>

namespace quillet {

// The number of UTF-8 bytes the units become.
std::size_t utf8_size_of_utf16(std::u16string_view units);
// Writes exactly utf8_size_of_utf16(units) bytes at `out`.
void write_utf16_as_utf8(std::u16string_view units, std::byte* out);

}  // namespace quillet
