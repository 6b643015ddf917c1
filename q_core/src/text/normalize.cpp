/*
 * Brings UTF-8 text to Unicode normal forms through ICU, so that different spellings of the same
 * characters can be compared as bytes. Pure ASCII skips the ICU normalisation, and when ICU offers
 * no normalizer or reports a failure the text comes back unchanged instead of an error. The two
 * functions that carry positions across share one walk, which normalises a segment at a time and
 * tells a callback where each one stood.
 */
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

bool is_nfc_text(std::string_view text) {
  if (all_ascii(text)) return true;
  const icu::Normalizer2* n = nfc();
  if (n == nullptr) return true;  // nfc_text leaves it as it is
  UErrorCode status = U_ZERO_ERROR;
  const bool normalized =
      n->isNormalizedUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())), status);
  // A failed check answers false, which at worst costs the caller a normalisation it did not need.
  return U_SUCCESS(status) && normalized;
}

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
  // Controls go first: one standing between a letter and its combining mark would keep NFC from
  // joining the two.
  return nfc_text(drop_format_controls(text));
}

std::string nfc_lower(std::string_view text) { return to_lower_full(nfc_text(text)); }

bool same_normalised_text(std::string_view a, std::string_view b) {
  // Equal bytes have equal normal forms, so the common case needs no copies.
  if (a == b) return true;
  return nfc_text(a) == nfc_text(b);
}

namespace {

// Walks the text segment by segment (a segment starts at a character with a
// normalisation boundary before it), appending each segment's NFC form to
// `out` and telling `segment(start, end, nfc_start)` where it stood.
template <class Segment>
void nfc_by_segment(const icu::Normalizer2& n, std::string_view text, std::string& out, Segment segment) {
  out.reserve(text.size());
  std::size_t seg_start = 0;
  const auto flush = [&](std::size_t seg_end) {
    if (seg_end == seg_start) return;
    const std::string_view piece = text.substr(seg_start, seg_end - seg_start);
    const std::size_t nfc_start = out.size();
    // Most segments of a long text are one ASCII letter, already in NFC.
    if (all_ascii(piece)) {
      out += piece;
    } else {
      out += nfc_text(piece);
    }
    // Called only after the segment's form is appended, so `out.size()` is by now the end of that
    // form; both callbacks read it so.
    segment(seg_start, seg_end, nfc_start);
    seg_start = seg_end;
  };
  for (std::size_t i = 0; i < text.size();) {
    const auto c = decode_at(text, i);
    // Nothing before such a character composes or reorders with it, so segments normalised apart
    // and joined give the NFC of the whole. In "e" followed by U+0301 the mark has no boundary
    // before it, and the three bytes stay one segment.
    if (i > seg_start && n.hasBoundaryBefore(static_cast<UChar32>(c.cp))) flush(i);
    i += c.length;
  }
  flush(text.size());
}

}  // namespace

NfcWithOffsets nfc_with_offsets(std::string_view text) {
  NfcWithOffsets out;
  const icu::Normalizer2* n = nfc();
  if (n == nullptr || all_ascii(text)) {
    out.text.assign(text);
    out.to_original.resize(text.size() + 1);
    // One entry past the last byte, so that an end offset can be looked up too.
    for (std::size_t i = 0; i <= text.size(); ++i) out.to_original[i] = i;
    return out;
  }
  out.to_original.reserve(text.size() + 1);
  // Every output byte maps back to the start of the segment it came from.
  nfc_by_segment(*n, text, out.text, [&](std::size_t start, std::size_t, std::size_t) {
    // The resize fills only the entries just added. For "e" and U+0301 the two bytes of the
    // composed letter both get 0, and the entry for the end, pushed last, is 3.
    out.to_original.resize(out.text.size(), start);
  });
  out.to_original.push_back(text.size());
  return out;
}

NfcWithSpans nfc_with_spans(std::string_view text, std::span<const ByteSpan> spans) {
  NfcWithSpans out;
  // Copied first, so the result keeps the given order and is already right when the text does not
  // change.
  out.spans.assign(spans.begin(), spans.end());
  const icu::Normalizer2* n = nfc();
  if (n == nullptr || all_ascii(text)) {
    out.text.assign(text);
    return out;
  }
  // Span starts and (last byte of) span ends in text order, met as the
  // segments holding them go by.
  std::vector<std::size_t> by_start(spans.size());
  // Ends need an order of their own: spans may nest, and then the one that starts first does not
  // end first.
  std::vector<std::size_t> by_end(spans.size());
  for (std::size_t i = 0; i < spans.size(); ++i) by_start[i] = by_end[i] = i;
  std::sort(by_start.begin(), by_start.end(), [&](std::size_t a, std::size_t b) { return spans[a].start < spans[b].start; });
  std::sort(by_end.begin(), by_end.end(), [&](std::size_t a, std::size_t b) { return spans[a].end < spans[b].end; });
  std::size_t next_start = 0;
  std::size_t next_end = 0;
  nfc_by_segment(*n, text, out.text, [&](std::size_t, std::size_t end, std::size_t nfc_start) {
    // Earlier starts were used up by earlier segments, so a start below `end` lies in this one. A
    // start equal to `end` waits for the next segment.
    for (; next_start < by_start.size() && spans[by_start[next_start]].start < end; ++next_start) {
      out.spans[by_start[next_start]].start = nfc_start;
    }
    // Here equality counts, as the span's last byte is in this segment. In "x", "e", U+0301 a span
    // [2, 4) over the mark alone meets the segment [1, 4) and becomes [1, 3), the whole composed
    // letter.
    for (; next_end < by_end.size() && spans[by_end[next_end]].end <= end; ++next_end) {
      out.spans[by_end[next_end]].end = out.text.size();
    }
  });
  return out;
}

}  // namespace quillet
