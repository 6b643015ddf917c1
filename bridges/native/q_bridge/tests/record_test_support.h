// Golden bytes of bridged records written by hand, piece by piece: the
// pieces are hex with any spacing, and a String piece is its count and bytes.
#pragma once

#include "wire_deserializer.h"
#include "wire_serializer.h"
#include "wire_test_support.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace quillet {

// A String as the wire writes it: "02 00 00 00 64 65" for "de".
std::string str(std::string_view text);

// A u32 as the wire writes it: "39 00 00 00" for 57.
std::string num(std::uint32_t value);

// The pieces joined as one hex text, spaced as hex_text spaces it.
std::string wire(std::initializer_list<std::string> pieces);

// What `encode` writes, as hex text.
template <class Encode>
std::string encoded(Encode&& encode) {
  WireSerializer out;
  encode(out);
  return hex_text(out.bytes());
}

// A record's bytes against the ones written by hand from its layout.
struct GoldenCase {
  const char* name;
  std::function<void(WireSerializer&)> write;
  std::string hex;
};
void expect_golden(std::span<const GoldenCase> cases);

// An argument that the decoder must refuse: the failure, and a word its
// message must hold. `spare` bytes lie in the buffer behind the used ones.
struct RefusedCase {
  const char* name;
  std::string hex;
  std::function<void(WireDeserializer&)> read;
  WireFault fault;
  const char* says = "";
  std::size_t spare = 0;
};
void expect_refused(std::span<const RefusedCase> cases);

}  // namespace quillet
