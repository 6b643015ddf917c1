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

// Which direction to try first: the one of the strong characters at both
// ends of the line when they agree, else the one the layout shows, else the
// one most of its strong characters have.
bool right_to_left_first(std::span<const VisualPiece> pieces, LineDirection shown) {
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
  if (leftmost && leftmost == rightmost) return *leftmost;
  if (shown != LineDirection::unknown) return shown == LineDirection::rightToLeft;
  return rtl >= ltr;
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

// European digits as Arabic-Indic ones, which no left-to-right text before
// them turns into left-to-right text: so the inverse reordering can also
// find numbers that belong to the right-to-left run beside them.
std::u16string with_arabic_digits(std::u16string text) {
  for (char16_t& c : text) {
    if (c >= u'0' && c <= u'9') c = static_cast<char16_t>(c - u'0' + 0x0660);
  }
  return text;
}

// One reading of a line: its text, and its pieces in the order read.
struct Reading {
  std::u16string text;
  std::vector<std::size_t> order;
};

// The line put back into logical order in one paragraph direction, mirrored
// or not, numbers found one way or the other; none when laying it out again,
// within any of the contexts, does not give back the line.
std::optional<Reading> reading(const VisualText& visual, std::span<const VisualPiece> pieces, bool right_to_left,
                               bool mirror, bool arabic_digits, std::span<const Context> contexts) {
  const std::u16string shown = arabic_digits ? with_arabic_digits(visual.text) : visual.text;
  const auto logical = reordered(shown, UBIDI_REORDER_INVERSE_LIKE_DIRECT, right_to_left, mirror);
  if (!logical) return std::nullopt;
  Reading out;
  std::u16string units;  // as ICU reads it, held runs standing for one unit
  for (std::size_t i = 0; i < logical->text.size(); ++i) {
    const auto from = static_cast<std::size_t>(logical->from[i]);
    const std::size_t p = visual.piece[from];
    if (out.order.empty() || out.order.back() != p) out.order.push_back(p);
    // What ICU wrote, less the digits it was given in their place.
    char16_t c = logical->text[i];
    if (c != shown[from] || !arabic_digits) {
      units.push_back(c);
    } else {
      units.push_back(visual.text[from]);
    }
    if (!pieces[p].held) {
      out.text.push_back(units.back());
      continue;
    }
    const auto run = to_utf16(pieces[p].text);
    if (!run) return std::nullopt;
    out.text += *run;
  }
  for (const Context& context : contexts) {
    const auto again = laid_out(units, right_to_left, mirror, context);
    if (again && *again == visual.text) return out;
  }
  return std::nullopt;
}

// How many pairs of numbers and left-to-right pieces a reading puts in
// another order than the stream draws them.
std::size_t drawn_out_of_order(const Reading& reading, std::span<const VisualPiece> pieces) {
  std::vector<std::size_t> drawn;
  for (const std::size_t p : reading.order) {
    if (!pieces[p].drawn_at || has_right_to_left(pieces[p].text)) continue;
    const auto chars = chars_of(pieces[p].text);
    const bool strong = pieces[p].held || std::any_of(chars.begin(), chars.end(), [](char32_t c) {
                          const UCharDirection d = u_charDirection(static_cast<UChar32>(c));
                          return d == U_LEFT_TO_RIGHT || d == U_EUROPEAN_NUMBER || d == U_ARABIC_NUMBER;
                        });
    if (strong) drawn.push_back(*pieces[p].drawn_at);
  }
  std::size_t crossed = 0;
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    for (std::size_t j = i + 1; j < drawn.size(); ++j) crossed += drawn[j] < drawn[i] ? 1 : 0;
  }
  return crossed;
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

std::optional<std::string> logical_from_visual(std::span<const VisualPiece> pieces, LineDirection drawn,
                                               LineDirection aligned) {
  const auto visual = visual_text(pieces);
  if (!visual) return std::nullopt;
  const bool first = drawn != LineDirection::unknown ? drawn == LineDirection::rightToLeft
                                                     : right_to_left_first(pieces, aligned);
  // The line alone first, then with right-to-left or left-to-right text of
  // its paragraph before or after it.
  static constexpr std::u16string_view kRtl = u"\u0627";
  static constexpr std::u16string_view kLtr = u"a";
  static constexpr Context kContexts[] = {{}, {kRtl, {}}, {kLtr, {}}, {{}, kRtl}, {{}, kLtr},
                                          {kRtl, kRtl}, {kLtr, kLtr}, {kRtl, kLtr}, {kLtr, kRtl}};
  // A writer that draws runs in reading order tells which of the readings
  // that fit is the line's: the one that keeps its numbers and left-to-right
  // runs in the order drawn.
  const bool by_drawing = drawn != LineDirection::unknown;
  std::optional<Reading> best;
  std::size_t best_crossed = 0;
  bool best_pairs = false;
  for (const bool right_to_left : {first, !first}) {
    for (const bool arabic_digits : {false, true}) {
      for (const bool mirror : {false, true}) {
        auto candidate = reading(*visual, pieces, right_to_left, mirror, arabic_digits, kContexts);
        if (!candidate) continue;
        const std::size_t crossed = by_drawing ? drawn_out_of_order(*candidate, pieces) : 0;
        const bool pairs = brackets_pair(candidate->text);
        if (crossed == 0 && pairs) return to_utf8(candidate->text);
        if (!best || crossed < best_crossed || (crossed == best_crossed && pairs && !best_pairs)) {
          best_crossed = crossed;
          best_pairs = pairs;
          best = std::move(candidate);
        }
      }
    }
  }
  if (!best) return std::nullopt;
  return to_utf8(best->text);
}

}  // namespace quillet
