#include "text/bidi_order.h"

#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <array>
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

// The text reordered by ICU under `mode`, and for each unit written the
// index of the unit it came from.
struct Reordered {
  std::u16string text;
  std::vector<int32_t> from;
};

std::optional<Reordered> reordered(const std::u16string& text, UBiDiReorderingMode mode, bool right_to_left,
                                   bool mirror) {
  UErrorCode status = U_ZERO_ERROR;
  Bidi bidi(ubidi_openSized(static_cast<int32_t>(text.size()), 0, &status));
  if (U_FAILURE(status)) return std::nullopt;
  ubidi_setReorderingMode(bidi.get(), mode);
  ubidi_setPara(bidi.get(), text.data(), static_cast<int32_t>(text.size()),
                right_to_left ? UBIDI_RTL : UBIDI_LTR, nullptr, &status);
  if (U_FAILURE(status)) return std::nullopt;
  Reordered out;
  out.text.assign(text.size(), u'\0');
  const int32_t length = ubidi_writeReordered(bidi.get(), out.text.data(), static_cast<int32_t>(out.text.size()),
                                              mirror ? UBIDI_DO_MIRRORING : 0, &status);
  if (U_FAILURE(status) || length != static_cast<int32_t>(text.size())) return std::nullopt;
  out.from.assign(text.size(), 0);
  ubidi_getVisualMap(bidi.get(), out.from.data(), &status);
  if (U_FAILURE(status)) return std::nullopt;
  return out;
}

// Text of the paragraph around a line. A paragraph's levels are resolved as
// a whole and only then cut into lines, so what stands before and after a
// line can change how its numbers and neutral characters are placed.
struct Context {
  std::u16string_view before;
  std::u16string_view after;
};

// The line as it is laid out from its logical text: levels resolved with its
// context, then the line reordered by its own levels.
std::optional<std::u16string> laid_out(const std::u16string& logical, bool right_to_left, bool mirror,
                                       Context context) {
  std::u16string text;
  text.reserve(context.before.size() + logical.size() + context.after.size());
  text.append(context.before);
  text.append(logical);
  text.append(context.after);
  UErrorCode status = U_ZERO_ERROR;
  Bidi bidi(ubidi_openSized(static_cast<int32_t>(text.size()), 0, &status));
  if (U_FAILURE(status)) return std::nullopt;
  ubidi_setPara(bidi.get(), text.data(), static_cast<int32_t>(text.size()),
                right_to_left ? UBIDI_RTL : UBIDI_LTR, nullptr, &status);
  if (U_FAILURE(status)) return std::nullopt;
  const UBiDiLevel* all = ubidi_getLevels(bidi.get(), &status);
  if (U_FAILURE(status) || all == nullptr) return std::nullopt;
  std::vector<UBiDiLevel> levels(all + context.before.size(), all + context.before.size() + logical.size());
  std::vector<int32_t> from(logical.size(), 0);
  ubidi_reorderVisual(levels.data(), static_cast<int32_t>(levels.size()), from.data());
  std::u16string out;
  out.reserve(logical.size());
  for (const int32_t i : from) {
    const auto at = static_cast<std::size_t>(i);
    char16_t c = logical[at];
    if (mirror && (levels[at] & 1) != 0 && !U16_IS_SURROGATE(c)) c = static_cast<char16_t>(u_charMirror(c));
    out.push_back(c);
  }
  // A character outside the basic plane keeps its two units in order.
  for (std::size_t i = 0; i + 1 < out.size(); ++i) {
    if (U16_IS_TRAIL(out[i]) && U16_IS_LEAD(out[i + 1])) {
      std::swap(out[i], out[i + 1]);
      ++i;
    }
  }
  return out;
}

bool is_right_to_left(char32_t c) {
  const UCharDirection d = u_charDirection(static_cast<UChar32>(c));
  return d == U_RIGHT_TO_LEFT || d == U_RIGHT_TO_LEFT_ARABIC;
}

bool is_left_to_right(char32_t c) { return u_charDirection(static_cast<UChar32>(c)) == U_LEFT_TO_RIGHT; }

std::vector<char32_t> chars_of(std::string_view text) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    const DecodedChar d = decode_at(text, i);
    if (d.length == 0) break;
    out.push_back(d.cp);
    i += d.length;
  }
  return out;
}

// Stands for a held run in the line given to ICU: a strong left-to-right
// character, which is what such a run is to the text around it.
constexpr char16_t kHeldRun = u'A';

// The line as ICU sees it, and for each of its units the piece it stands for.
struct VisualText {
  std::u16string text;
  std::vector<std::size_t> piece;
};

std::optional<VisualText> visual_text(std::span<const VisualPiece> pieces) {
  VisualText out;
  for (std::size_t p = 0; p < pieces.size(); ++p) {
    if (pieces[p].held) {
      out.text.push_back(kHeldRun);
      out.piece.push_back(p);
      continue;
    }
    // A glyph's characters are in reading order; on a right-to-left glyph
    // that order runs against the line's, and the reordering turns it back.
    auto chars = chars_of(pieces[p].text);
    const auto first_strong = std::find_if(chars.begin(), chars.end(),
                                           [](char32_t c) { return is_right_to_left(c) || is_left_to_right(c); });
    if (first_strong != chars.end() && is_right_to_left(*first_strong)) std::reverse(chars.begin(), chars.end());
    std::string shown;
    for (const char32_t c : chars) append_utf8(shown, c);
    const auto units = to_utf16(shown);
    if (!units) return std::nullopt;
    out.text += *units;
    out.piece.insert(out.piece.end(), units->size(), p);
  }
  return out;
}

// Right to left first when the line ends on the right in right-to-left text
// and holds mostly that, or begins in it on the left too.
bool right_to_left_first(std::span<const VisualPiece> pieces) {
  std::size_t rtl = 0;
  std::size_t ltr = 0;
  std::optional<bool> leftmost;
  std::optional<bool> rightmost;
  for (const VisualPiece& p : pieces) {
    if (p.held) {
      ltr += chars_of(p.text).size();
      if (!leftmost) leftmost = false;
      rightmost = false;
      continue;
    }
    for (const char32_t c : chars_of(p.text)) {
      const bool r = is_right_to_left(c);
      if (!r && !is_left_to_right(c)) continue;
      ++(r ? rtl : ltr);
      if (!leftmost) leftmost = r;
      rightmost = r;
    }
  }
  return rightmost.value_or(false) && (rtl >= ltr || leftmost.value_or(false));
}

// Whether every bracket of the text opens before it closes.
bool brackets_pair(const std::u16string& text) {
  static constexpr std::array<std::pair<char16_t, char16_t>, 6> kPairs = {
      {{u'(', u')'}, {u'[', u']'}, {u'{', u'}'}, {u'<', u'>'}, {u'\u00AB', u'\u00BB'}, {u'\u2039', u'\u203A'}}};
  std::array<int, kPairs.size()> depth{};
  for (const char16_t c : text) {
    for (std::size_t k = 0; k < kPairs.size(); ++k) {
      if (c == kPairs[k].first) ++depth[k];
      if (c == kPairs[k].second && --depth[k] < 0) return false;
    }
  }
  return std::all_of(depth.begin(), depth.end(), [](int d) { return d == 0; });
}

// The reading of the line in one paragraph direction, mirrored or not, when
// laying it out again gives back the line.
std::optional<std::u16string> reading(const VisualText& visual, std::span<const VisualPiece> pieces,
                                      bool right_to_left, bool mirror, Context context) {
  const auto logical = reordered(visual.text, UBIDI_REORDER_INVERSE_LIKE_DIRECT, right_to_left, mirror);
  if (!logical) return std::nullopt;
  const auto again = laid_out(logical->text, right_to_left, mirror, context);
  if (!again || *again != visual.text) return std::nullopt;
  std::u16string out;
  for (std::size_t i = 0; i < logical->text.size(); ++i) {
    const std::size_t p = visual.piece[static_cast<std::size_t>(logical->from[i])];
    if (!pieces[p].held) {
      out.push_back(logical->text[i]);
      continue;
    }
    const auto run = to_utf16(pieces[p].text);
    if (!run) return std::nullopt;
    out += *run;
  }
  return out;
}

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

std::optional<std::string> logical_from_visual(std::span<const VisualPiece> pieces, LineDirection shown) {
  const auto visual = visual_text(pieces);
  if (!visual) return std::nullopt;
  const bool first = shown == LineDirection::unknown ? right_to_left_first(pieces)
                                                     : shown == LineDirection::rightToLeft;
  // The line alone first, then with right-to-left or left-to-right text of
  // its paragraph before or after it.
  static constexpr std::u16string_view kRtl = u"\u0627";
  static constexpr std::u16string_view kLtr = u"a";
  static constexpr Context kContexts[] = {{}, {kRtl, {}}, {kLtr, {}}, {{}, kRtl}, {{}, kLtr},
                                          {kRtl, kRtl}, {kLtr, kLtr}, {kRtl, kLtr}, {kLtr, kRtl}};
  std::optional<std::u16string> fallback;
  for (const bool right_to_left : {first, !first}) {
    for (const Context& context : kContexts) {
      for (const bool mirror : {false, true}) {
        auto text = reading(*visual, pieces, right_to_left, mirror, context);
        if (!text) continue;
        if (brackets_pair(*text)) return to_utf8(*text);
        if (!fallback) fallback = std::move(text);
      }
    }
  }
  if (!fallback) return std::nullopt;
  return to_utf8(*fallback);
}

}  // namespace quillet
