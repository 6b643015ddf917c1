// Normal forms for comparing texts: protected spellings compare byte for byte
// after NFC of both sides.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

// All-ASCII texts come back unchanged; others lose their format controls and
// are composed (NFC).
std::string normalize_for_matching(std::string_view text);
std::string nfc_text(std::string_view text);
std::string nfkc_text(std::string_view text);
std::string drop_format_controls(std::string_view text);
// NFC, then the full lower-case mapping: the scanner's normal form.
std::string nfc_lower(std::string_view text);
bool same_normalised_text(std::string_view a, std::string_view b);

// The NFC form of a text with a map back: for each byte offset of the NFC form
// that is a character boundary, the byte offset in the original text where that
// character's normalisation segment begins (and the text's end for the end).
struct NfcWithOffsets {
  std::string text;
  std::vector<std::size_t> to_original;  // size text.size() + 1
};
NfcWithOffsets nfc_with_offsets(std::string_view text);

}  // namespace quillet
