// Golden bytes of bridged records written by hand, piece by piece: the
// pieces are hex with any spacing, and a String piece is its count and bytes.
#pragma once

#include "wire_serializer.h"
#include "wire_test_support.h"

#include <cstdint>
#include <initializer_list>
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

}  // namespace quillet
