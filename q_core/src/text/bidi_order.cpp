#include "text/bidi_order.h"

#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <memory>
#include <vector>

#include "text/utf8.h"

namespace quillet {

namespace {

struct BidiCloser {
  void operator()(UBiDi* bidi) const { ubidi_close(bidi); }
};
using Bidi = std::unique_ptr<UBiDi, BidiCloser>;

std::optional<std::u16string> to_utf16(std::string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  u_strFromUTF8(nullptr, 0, &length, text.data(), static_cast<int32_t>(text.size()), &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return std::nullopt;
  std::u16string out(static_cast<std::size_t>(length), u'\0');
  status = U_ZERO_ERROR;
  u_strFromUTF8(out.data(), length, nullptr, text.data(), static_cast<int32_t>(text.size()), &status);
  if (U_FAILURE(status)) return std::nullopt;
  return out;
}

std::optional<std::string> to_utf8(const std::u16string& text) {
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  u_strToUTF8(nullptr, 0, &length, text.data(), static_cast<int32_t>(text.size()), &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return std::nullopt;
  std::string out(static_cast<std::size_t>(length), '\0');
  status = U_ZERO_ERROR;
  u_strToUTF8(out.data(), length, nullptr, text.data(), static_cast<int32_t>(text.size()), &status);
  if (U_FAILURE(status)) return std::nullopt;
  return out;
}

// The text reordered by ICU under `mode`.
std::optional<std::u16string> reordered(const std::u16string& text, UBiDiReorderingMode mode, bool right_to_left) {
  UErrorCode status = U_ZERO_ERROR;
  Bidi bidi(ubidi_openSized(static_cast<int32_t>(text.size()), 0, &status));
  if (U_FAILURE(status)) return std::nullopt;
  ubidi_setReorderingMode(bidi.get(), mode);
  ubidi_setPara(bidi.get(), text.data(), static_cast<int32_t>(text.size()),
                right_to_left ? UBIDI_RTL : UBIDI_LTR, nullptr, &status);
  if (U_FAILURE(status)) return std::nullopt;
  std::u16string out(text.size(), u'\0');
  const int32_t length = ubidi_writeReordered(bidi.get(), out.data(), static_cast<int32_t>(out.size()), 0, &status);
  if (U_FAILURE(status)) return std::nullopt;
  out.resize(static_cast<std::size_t>(length));
  return out;
}

bool is_right_to_left(char32_t c) {
  const UCharDirection d = u_charDirection(static_cast<UChar32>(c));
  return d == U_RIGHT_TO_LEFT || d == U_RIGHT_TO_LEFT_ARABIC;
}

bool is_left_to_right(char32_t c) { return u_charDirection(static_cast<UChar32>(c)) == U_LEFT_TO_RIGHT; }

}  // namespace

bool has_right_to_left(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const DecodedChar d = decode_at(text, i);
    if (d.length == 0) break;
    if (is_right_to_left(d.cp)) return true;
    i += d.length;
  }
  return false;
}

bool reads_right_to_left(std::string_view visual) {
  std::size_t rtl = 0;
  std::size_t ltr = 0;
  for (std::size_t i = 0; i < visual.size();) {
    const DecodedChar d = decode_at(visual, i);
    if (d.length == 0) break;
    if (is_right_to_left(d.cp)) ++rtl;
    if (is_left_to_right(d.cp)) ++ltr;
    i += d.length;
  }
  return rtl >= ltr;
}

std::optional<std::string> logical_from_visual(std::string_view visual, bool right_to_left) {
  const auto shown = to_utf16(visual);
  if (!shown) return std::nullopt;
  const auto logical = reordered(*shown, UBIDI_REORDER_INVERSE_LIKE_DIRECT, right_to_left);
  if (!logical) return std::nullopt;
  const auto again = reordered(*logical, UBIDI_REORDER_DEFAULT, right_to_left);
  if (!again || *again != *shown) return std::nullopt;
  return to_utf8(*logical);
}

}  // namespace quillet
