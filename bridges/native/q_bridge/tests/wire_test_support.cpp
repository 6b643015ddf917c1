/*
 * Converts between bytes and the spaced upper-case hex that the wire tests compare, and extracts
 * the message from a defect reply.
 */
#include "wire_test_support.h"

#include "wire_deserializer.h"

#include <cstdio>
#include <cstdlib>

namespace quillet {

std::vector<std::byte> hex_bytes(std::string_view hex) {
  std::vector<std::byte> out;
  std::string digits;
  for (char c : hex) {
    if (c == ' ') continue;
    digits.push_back(c);
    if (digits.size() == 2) {
      out.push_back(static_cast<std::byte>(std::strtoul(digits.c_str(), nullptr, 16)));
      digits.clear();
    }
  }
  // A leftover digit would otherwise be dropped silently.
  if (!digits.empty()) std::abort();  // an odd digit is a typo in the test
  return out;
}

std::string hex_text(std::span<const std::byte> bytes) {
  std::string out;
  for (std::byte b : bytes) {
    char two[4];
    std::snprintf(two, sizeof two, "%02X", std::to_integer<unsigned>(b));
    if (!out.empty()) out += ' ';
    out += two;
  }
  return out;
}

std::string defect_text(const std::optional<std::vector<std::byte>>& reply) {
  // The length check comes before the first byte is read; that byte is then skipped.
  if (!reply || reply->empty() || (*reply)[0] != std::byte{3}) return {};
  WireDeserializer in{std::span<const std::byte>(*reply).subspan(1), reply->size() - 1};
  std::string text = in.read_string();
  // A cut-off text or extra bytes also give the empty string.
  return in.end() ? text : std::string();
}

}  // namespace quillet
