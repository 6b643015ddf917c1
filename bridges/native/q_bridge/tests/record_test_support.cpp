#include "record_test_support.h"

#include <cstdio>

namespace quillet {

std::string num(std::uint32_t value) {
  std::string hex;
  for (int shift = 0; shift < 32; shift += 8) {
    char two[4];
    std::snprintf(two, sizeof two, "%02X ", (value >> shift) & 0xFFu);
    hex += two;
  }
  hex.pop_back();
  return hex;
}

std::string str(std::string_view text) {
  std::string hex = num(static_cast<std::uint32_t>(text.size()));
  for (unsigned char c : text) {
    char two[4];
    std::snprintf(two, sizeof two, " %02X", c);
    hex += two;
  }
  return hex;
}

std::string wire(std::initializer_list<std::string> pieces) {
  std::string all;
  for (const auto& piece : pieces) all += piece + " ";
  return hex_text(hex_bytes(all));
}

}  // namespace quillet
