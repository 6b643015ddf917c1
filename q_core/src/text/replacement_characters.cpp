/*
 * Decodes the text character by character and encodes it again, so valid sequences come out
 * unchanged.
 */
#include "text/replacement_characters.h"

#include "text/utf8.h"

namespace quillet {

std::string with_replacement_characters(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const DecodedChar c = decode_at(text, i);
    append_utf8(out, c.cp);
    i += c.length;
  }
  return out;
}

}  // namespace quillet
