/*
 * Finds a word in a text regardless of case and fits selections to whole words. Both searches
 * lower the word once and hand each start to match_at, which compares through try_match and then
 * lets accept_match judge the neighbouring characters. snap_to_words grows and trims a range with
 * inside_word_at and the punctuation test, and word_before builds on it. Offsets are bytes
 * throughout, and the walks advance by decoded characters.
 */
#include "text/word_search.h"

#include "text/ascii.h"
#include "text/utf8.h"

#include <algorithm>

namespace quillet {
namespace {

char32_t char_at(std::string_view text, std::size_t offset) { return decode_at(text, offset).cp; }

std::size_t next_boundary(std::string_view text, std::size_t offset) {
  return offset + decode_at(text, offset).length;
}

char32_t char_before(std::string_view text, std::size_t offset) {
  return char_at(text, previous_boundary(text, offset));
}

bool is_line_break(char32_t c) { return c == 0x0A || c == 0x0D; }

std::u32string lower_word(std::string_view word) {
  std::u32string out;
  for (std::size_t i = 0; i < word.size();) {
    const auto c = decode_at(word, i);
    out += lower_mapping(c.cp);
    i += c.length;
  }
  return out;
}

// One try of a match of the lowered word at `start`; the end of the match or
// nothing.
std::optional<std::size_t> try_match(std::string_view text, std::size_t start, const std::u32string& w) {
  // q is the place in the text and i the place in the lowered word; they move apart when line-end
  // hyphens, white space or longer mappings take part.
  std::size_t q = start;
  std::size_t i = 0;
  // What a character's lower case mapping holds past its first character,
  // owed[owed_at] on: a few characters at most, and none for nearly every
  // character, so it lives in the string's own room.
  std::u32string owed;
  std::size_t owed_at = 0;
  while (i < w.size()) {
    // The rest of a mapping must match before more text is read. U+0130 lowers to "i" and U+0307,
    // so the word must hold U+0307 after its "i".
    if (owed_at < owed.size()) {
      if (w[i] != owed[owed_at]) return std::nullopt;
      ++owed_at;
      ++i;
      continue;
    }
    if (w[i] == U'-') {
      if (q >= text.size() || !is_hyphen_form(char_at(text, q))) return std::nullopt;
      q = next_boundary(text, q);
      // A hyphen in the word may be followed by a line break in the text: "well-known" matches
      // "well-", line feed, "known". When the word itself has white space next, that run is left
      // for the white space step to match.
      if (i + 1 < w.size() && !is_white_space(w[i + 1])) q += white_space_run(text, q);
      ++i;
      continue;
    }
    if (q < text.size() && is_hyphen_form(char_at(text, q))) {
      // A word split by hyphenation at a line end still matches.
      const std::size_t after_hyphen = next_boundary(text, q);
      const std::size_t run = white_space_run(text, after_hyphen);
      bool has_break = false;
      for (std::size_t k = after_hyphen; k < after_hyphen + run; k = next_boundary(text, k))
        has_break = has_break || is_line_break(char_at(text, k));
      const std::size_t next = after_hyphen + run;
      // For "example" against "exam-", line feed, "ple", q jumps to the "p" while i stays on it.
      // Without a line break or a lower-case letter after it, the hyphen is compared as an
      // ordinary character.
      if (has_break && next < text.size() && is_lower_case(char_at(text, next))) {
        q = next;
        continue;
      }
    }
    if (is_white_space(w[i])) {
      // Any white space run in the word matches any run in the text that is not empty, so "New
      // York" is found across a line break.
      const std::size_t run = white_space_run(text, q);
      if (run == 0) return std::nullopt;
      q += run;
      while (i < w.size() && is_white_space(w[i])) ++i;
      continue;
    }
    if (q >= text.size()) return std::nullopt;
    const auto c = decode_at(text, q);
    if (c.cp < 0x80) {
      if (static_cast<char32_t>(ascii_lower(static_cast<char>(c.cp))) != w[i]) return std::nullopt;
    } else {
      const std::u32string mapped = lower_mapping(c.cp);
      if (mapped.empty() || mapped[0] != w[i]) return std::nullopt;
      owed.assign(mapped.begin() + 1, mapped.end());
      owed_at = 0;
    }
    q += c.length;
    ++i;
  }
  // The word ended in the middle of a text character's mapping, so a match would cover only part
  // of that character.
  if (owed_at < owed.size()) return std::nullopt;
  return q;
}

// The nearest character before `offset` that is not an edge mark.
std::optional<char32_t> neighbour_before(std::string_view text, std::size_t offset) {
  while (offset > 0) {
    offset = previous_boundary(text, offset);
    const char32_t c = char_at(text, offset);
    if (!is_edge_mark(c)) return c;
  }
  return std::nullopt;
}

std::optional<char32_t> neighbour_after(std::string_view text, std::size_t offset) {
  while (offset < text.size()) {
    const auto c = decode_at(text, offset);
    if (!is_edge_mark(c.cp)) return c.cp;
    offset += c.length;
  }
  return std::nullopt;
}

bool letter_or_digit(std::optional<char32_t> c) { return c && is_letter_or_digit(*c); }

// Any run of the five proclitic letters may stand attached before an Arabic word.
bool only_proclitics_before(std::string_view text, std::size_t offset) {
  while (offset > 0) {
    offset = previous_boundary(text, offset);
    const char32_t c = char_at(text, offset);
    // Marks and proclitics are passed over; the first other character decides, and a letter or
    // digit there means the match sits inside a longer word.
    if (is_edge_mark(c) || is_proclitic_letter(c)) continue;
    return !is_letter_or_digit(c);
  }
  return true;
}

bool accept_match(std::string_view text, ByteSpan m) {
  // Edge marks are skipped on both sides, so a vowel sign or accent next to the match does not
  // hide the letter beyond it.
  const auto before = neighbour_before(text, m.start);
  const auto after = neighbour_after(text, m.end);
  // The first letter of the matched text picks the rule. Arabic allows proclitics in front but no
  // letter behind, scripts without word boundaries match anywhere, and the rest need both sides
  // free: "cat" is refused in "category".
  std::optional<char32_t> first_letter;
  for (std::size_t k = m.start; k < m.end && !first_letter; k = next_boundary(text, k)) {
    const char32_t c = char_at(text, k);
    if (is_alphabetic(c)) first_letter = c;
  }
  if (first_letter && is_arabic_script(*first_letter)) {
    if (letter_or_digit(after)) return false;
    if (letter_or_digit(before)) return only_proclitics_before(text, m.start);
    return true;
  }
  if (first_letter && is_script_without_word_boundaries(*first_letter)) return true;
  return !letter_or_digit(before) && !letter_or_digit(after);
}

// A joiner belongs to a word when a word character stands on its far side too; look_after says
// which side that is. The apostrophe in "don't" counts, the full stop in "end." does not.
bool word_or_joined(std::string_view text, std::size_t at, char32_t c, bool look_after) {
  if (is_word_character(c)) return true;
  if (!is_joiner(c)) return false;
  if (look_after) {
    const std::size_t next = next_boundary(text, at);
    return next < text.size() && is_word_character(char_at(text, next));
  }
  return at > 0 && is_word_character(char_before(text, at));
}

bool trimmable_edge(char32_t c) { return is_white_space(c) || is_edge_punctuation(c); }

bool keeps_word_edge(char32_t c) { return is_letter_or_digit(c) || is_white_space(c) || is_combining_mark(c); }

}  // namespace

std::size_t white_space_run(std::string_view text, std::size_t offset) {
  std::size_t q = offset;
  while (q < text.size()) {
    const auto c = decode_at(text, q);
    if (!is_white_space(c.cp)) break;
    q += c.length;
  }
  return q - offset;
}

bool is_edge_punctuation(char32_t c) {
  return !is_letter_or_digit(c) && !is_white_space(c) && !is_combining_mark(c);
}

bool inside_word_at(std::string_view text, std::size_t offset) {
  // False at both ends of the text and within a character, which also stops the loops in
  // snap_to_words that grow a range.
  if (offset == 0 || offset >= text.size() || !is_char_boundary(text, offset)) return false;
  const std::size_t prev = previous_boundary(text, offset);
  return word_or_joined(text, prev, char_at(text, prev), false) &&
         word_or_joined(text, offset, char_at(text, offset), true);
}

namespace {

// Tries a match at `p` and records it when accepted; returns where the walk
// goes on after a successful try, nothing when the try fails.
std::optional<std::size_t> match_at(std::string_view text, std::size_t p, const std::u32string& w,
                                    std::vector<ByteSpan>& found) {
  const auto c = decode_at(text, p);
  const char32_t first =
      c.cp < 0x80 ? static_cast<char32_t>(ascii_lower(static_cast<char>(c.cp))) : lower_mapping(c.cp).front();
  // A cheap test on the first character spares most places the full try. The word must not be
  // empty, which both callers check.
  if (first != w[0]) return std::nullopt;
  const auto end = try_match(text, p, w);
  if (!end) return std::nullopt;
  const ByteSpan m{p, *end};
  if (accept_match(text, m)) found.push_back(m);
  // A refused match is stepped over as well. The maximum keeps the walk moving by at least one
  // character.
  return std::max(*end, p + c.length);
}

}  // namespace

std::vector<ByteSpan> find_ignoring_case(std::string_view text, std::string_view word) {
  std::vector<ByteSpan> found;
  if (word.empty()) return found;
  const std::u32string w = lower_word(word);
  if (w.empty()) return found;
  std::size_t p = 0;
  while (p < text.size()) {
    if (const auto next = match_at(text, p, w, found)) {
      p = *next;
    } else {
      p += decode_at(text, p).length;
    }
  }
  return found;
}

std::vector<ByteSpan> find_ignoring_case_at(std::string_view text, std::string_view word,
                                            std::span<const std::size_t> starts) {
  std::vector<ByteSpan> found;
  if (word.empty()) return found;
  const std::u32string w = lower_word(word);
  if (w.empty()) return found;
  std::size_t resume = 0;
  for (const std::size_t p : starts) {
    // A start inside the last match is dropped, so matches do not overlap. Starts are expected in
    // ascending order, since after a match smaller ones are passed over.
    if (p < resume || p >= text.size() || !is_char_boundary(text, p)) continue;
    if (const auto next = match_at(text, p, w, found)) resume = *next;
  }
  return found;
}

ByteSpan snap_to_words(std::string_view text, std::size_t a, std::size_t b) {
  std::size_t start = std::min(a, text.size());
  std::size_t end = std::min(b, text.size());
  // An empty or reversed range is returned clamped, without growing to a word.
  if (a >= end) return {start, end};

  if (is_char_boundary(text, start) && is_char_boundary(text, end)) {
    ByteSpan best{start, end};
    std::size_t best_count = 0;
    bool has_break = false;
    std::size_t line_start = start;
    // Counts the characters of a line that are not white space and keeps the fullest line; on a
    // tie the earlier one stays. From "Smith", line feed, "Anna Maria" the second line wins with 9
    // against 5.
    auto consider = [&](std::size_t line_end) {
      std::size_t count = 0;
      for (std::size_t k = line_start; k < line_end; k = next_boundary(text, k))
        if (!is_white_space(char_at(text, k))) ++count;
      if (count > best_count) {
        best_count = count;
        best = {line_start, line_end};
      }
    };
    for (std::size_t k = start; k < end; k = next_boundary(text, k)) {
      if (is_line_break(char_at(text, k))) {
        has_break = true;
        consider(k);
        // Both line breaks take one byte. CRLF leaves an empty line between its two, which counts
        // 0 and is not chosen.
        line_start = k + 1;
      }
    }
    if (has_break) {
      consider(end);
      start = best.start;
      end = best.end;
    }
  }

  while (start > 0 && inside_word_at(text, start)) start = previous_boundary(text, start);
  while (inside_word_at(text, end)) end = next_boundary(text, end);

  // Trimming follows the growing, so "(Anna)" selected whole gives "Anna". An end that falls
  // within a character is left as it is, since decoding from there would misread it.
  if (is_char_boundary(text, start))
    while (start < end && trimmable_edge(char_at(text, start))) start = next_boundary(text, start);
  if (is_char_boundary(text, end))
    while (end > start && trimmable_edge(char_before(text, end))) end = previous_boundary(text, end);
  return {std::min(start, end), std::max(start, end)};
}

std::optional<ByteSpan> word_before(std::string_view text, std::size_t offset) {
  if (offset == 0 || offset > text.size() || !is_char_boundary(text, offset)) return std::nullopt;
  const std::size_t space = previous_boundary(text, offset);
  if (char_at(text, space) != U' ' || space == 0) return std::nullopt;
  const std::size_t last = previous_boundary(text, space);
  // Starts from the last character before the space and grows to its word: in "Anna Smith" with
  // offset 5, the range 3 to 4 becomes 0 to 4. A second space or a full stop there trims to
  // nothing, and no word is returned.
  const ByteSpan s = snap_to_words(text, last, space);
  if (s.start >= s.end || !is_upper_case(char_at(text, s.start))) return std::nullopt;
  if (next_boundary(text, s.start) >= s.end) return std::nullopt;  // fewer than two characters
  return s;
}

std::vector<ByteSpan> word_spans(std::string_view text, std::size_t a, std::size_t b) {
  std::vector<ByteSpan> spans;
  const std::size_t start = std::min(a, text.size());
  const std::size_t end = std::min(b, text.size());
  if (b < start || !is_char_boundary(text, start) || !is_char_boundary(text, end)) return spans;
  std::size_t k = start;
  while (k < end) {
    // The text is cut at end so that the white space run cannot carry k past it.
    k += white_space_run(text.substr(0, end), k);
    if (k >= end) break;
    std::size_t run_end = k;
    while (run_end < end && !is_white_space(char_at(text, run_end))) run_end = next_boundary(text, run_end);
    std::size_t s = k;
    std::size_t e = run_end;
    while (s < e && !keeps_word_edge(char_at(text, s))) s = next_boundary(text, s);
    while (e > s && !keeps_word_edge(char_before(text, e))) e = previous_boundary(text, e);
    // A run of punctuation alone shrinks to nothing and gives no span.
    if (s < e) spans.push_back({s, e});
    k = run_end;
  }
  return spans;
}

}  // namespace quillet
