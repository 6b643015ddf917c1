// Hexadecimal test vectors into bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quillet::testing {

// Reads digits in pairs, high nibble first, in either case: "0aFF" becomes 0x0A, 0xFF. Nothing
// checks the characters, so the input must be hex digits with no spaces or prefix.
inline std::vector<std::byte> from_hex(std::string_view hex) {
  auto nibble = [](char c) -> unsigned {
    if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
    return static_cast<unsigned>(c - 'A' + 10);
  };
  std::vector<std::byte> out;
  // Written as i + 1 < size because size - 1 would wrap around on an empty string.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<std::byte>((nibble(hex[i]) << 4) | nibble(hex[i + 1])));
  }
  return out;
}

// Takes a range of std::byte and writes lowercase, so expected strings must be lowercase too.
template <class Bytes>
std::string to_hex(const Bytes& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (std::byte b : bytes) {
    out.push_back(kDigits[std::to_integer<unsigned>(b) >> 4]);
    out.push_back(kDigits[std::to_integer<unsigned>(b) & 0x0F]);
  }
  return out;
}

}  // namespace quillet::testing
