/*
 * Folds Arabic text into one comparable spelling and cuts punctuation off the ends of words.
 * folded_word trims first and folds what is left, so an Arabic comma or question mark inside a
 * word stays. Both functions step by whole decoded characters, not by bytes.
 */
#include "scanner/packs/ar/arabic_fold.h"

#include "scanner/word_tests.h"
#include "text/normalize.h"
#include "text/utf8.h"

namespace quillet {
namespace {

bool folded_away(char32_t c) { return (c >= 0x064B && c <= 0x0655) || c == 0x0640 || c == 0x0670; }

bool arabic_punctuation(char32_t c) { return c == 0x060C || c == 0x061B || c == 0x061F || c == 0x06D4; }

}  // namespace

std::string arabic_fold(std::string_view text) {
  const std::string normal = normalize_for_matching(text);
  std::string out;
  out.reserve(normal.size());
  for (std::size_t i = 0; i < normal.size();) {
    const auto c = decode_at(normal, i);
    if (!folded_away(c.cp)) out.append(normal, i, c.length);
    i += c.length;
  }
  return out;
}

std::string_view trim_arabic_punctuation(std::string_view word) {
  // This pass is not repeated, so a Latin mark uncovered by removing an Arabic one stays.
  std::string_view t = trim_punctuation_and_dots(word);
  while (!t.empty() && arabic_punctuation(decode_at(t, 0).cp)) t.remove_prefix(decode_at(t, 0).length);
  while (!t.empty()) {
    // The last character may span several bytes, so its start is found before it is decoded.
    const std::size_t last = previous_boundary(t, t.size());
    if (!arabic_punctuation(decode_at(t, last).cp)) break;
    t = t.substr(0, last);
  }
  return t;
}

std::string folded_word(std::string_view word) { return arabic_fold(trim_arabic_punctuation(word)); }

}  // namespace quillet
