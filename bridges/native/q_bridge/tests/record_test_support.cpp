/*
 * Builds expected bytes as hex text and runs the tables of golden and refused records. Expected
 * and actual bytes both end up in the form hex_text gives, so they compare as plain strings.
 */
#include "record_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace quillet {

std::string num(std::uint32_t value) {
  std::string hex;
  // Lowest byte first: 57 gives "39 00 00 00 ", and the last space is dropped below.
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
  // Taken as unsigned, or a byte from 80 up could turn negative and print as more than two digits.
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
  // The trip through bytes evens out the spacing of the pieces.
  return hex_text(hex_bytes(all));
}

void expect_golden(std::span<const GoldenCase> cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(encoded(c.write), c.hex);
  }
}

void expect_refused(std::span<const RefusedCase> cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto bytes = hex_bytes(c.hex);
    const std::size_t used = bytes.size();
    // The spare bytes exist in the buffer but not in the length given to the decoder, so a read
    // past the used part is still refused.
    bytes.resize(used + c.spare);
    WireDeserializer in(bytes, used);
    c.read(in);
    const auto end = in.end();
    ASSERT_FALSE(end.has_value());
    EXPECT_EQ(end.error().fault, c.fault);
    EXPECT_NE(end.error().message.find(c.says), std::string::npos) << end.error().message;
  }
}

}  // namespace quillet
