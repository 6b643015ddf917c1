// Normal forms for comparing texts: protected spellings compare byte for byte
// after NFC of both sides.
#pragma once

#include "text/word_search.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

// All-ASCII texts come back unchanged; others lose their format controls and
// are composed (NFC).
std::string normalize_for_matching(std::string_view text);
std::string nfc_text(std::string_view text);
// Whether nfc_text would leave the text as it is; most texts are, and this
// answers without a copy.
bool is_nfc_text(std::string_view text);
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

// The NFC form of a text and given non-empty spans of it carried over: each
// span becomes the part of the NFC form made from the normalisation segments
// it touches, so one that splits a segment covers all of it. The same spans
// nfc_with_offsets would give, without a map eight times the text's size.
struct NfcWithSpans {
  std::string text;
  std::vector<ByteSpan> spans;  // in the order given
};
NfcWithSpans nfc_with_spans(std::string_view text, std::span<const ByteSpan> spans);

}  // namespace quillet
