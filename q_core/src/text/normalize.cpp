#include "text/normalize.h"

#include "text/utf8.h"

#include <unicode/bytestream.h>
#include <unicode/normalizer2.h>

#include <algorithm>

namespace quillet {
namespace {

bool all_ascii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

const icu::Normalizer2* nfc() {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* n = icu::Normalizer2::getNFCInstance(status);
  return U_SUCCESS(status) ? n : nullptr;
}

std::string apply(const icu::Normalizer2* normalizer, std::string_view text) {
  if (normalizer == nullptr || all_ascii(text)) return std::string(text);
  std::string out;
  icu::StringByteSink<std::string> sink(&out, static_cast<int32_t>(text.size()));
  UErrorCode status = U_ZERO_ERROR;
  normalizer->normalizeUTF8(0, icu::StringPiece(text.data(), static_cast<int32_t>(text.size())), sink,
                            nullptr, status);
  if (U_FAILURE(status)) return std::string(text);
  return out;
}

}  // namespace

std::string nfc_text(std::string_view text) { return apply(nfc(), text); }

std::string nfkc_text(std::string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* n = icu::Normalizer2::getNFKCInstance(status);
  return apply(U_SUCCESS(status) ? n : nullptr, text);
}

std::string drop_format_controls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto c = decode_at(text, i);
    if (!is_format_control(c.cp)) out.append(text.substr(i, c.length));
    i += c.length;
  }
  return out;
}

std::string normalize_for_matching(std::string_view text) {
  if (all_ascii(text)) return std::string(text);
  return nfc_text(drop_format_controls(text));
}

std::string nfc_lower(std::string_view text) { return to_lower_full(nfc_text(text)); }

bool same_normalised_text(std::string_view a, std::string_view b) {
  if (a == b) return true;
  return nfc_text(a) == nfc_text(b);
}

NfcWithOffsets nfc_with_offsets(std::string_view text) {
  NfcWithOffsets out;
  const icu::Normalizer2* n = nfc();
  if (n == nullptr || all_ascii(text)) {
    out.text.assign(text);
    out.to_original.resize(text.size() + 1);
    for (std::size_t i = 0; i <= text.size(); ++i) out.to_original[i] = i;
    return out;
  }
  out.text.reserve(text.size());
  out.to_original.reserve(text.size() + 1);
  // Normalise segment by segment (a segment starts at a character with a
  // normalisation boundary before it), so every output byte maps back to the
  // start of the segment it came from.
  std::size_t seg_start = 0;
  auto flush = [&](std::size_t seg_end) {
    if (seg_end == seg_start) return;
    const std::string piece = nfc_text(text.substr(seg_start, seg_end - seg_start));
    out.text += piece;
    out.to_original.insert(out.to_original.end(), piece.size(), seg_start);
    seg_start = seg_end;
  };
  for (std::size_t i = 0; i < text.size();) {
    const auto c = decode_at(text, i);
    if (i > seg_start && n->hasBoundaryBefore(static_cast<UChar32>(c.cp))) flush(i);
    i += c.length;
  }
  flush(text.size());
  out.to_original.push_back(text.size());
  return out;
}

}  // namespace quillet
