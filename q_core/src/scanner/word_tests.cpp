#include "scanner/word_tests.h"

#include "scanner/general_rules/rule_text.h"
#include "text/normalize.h"
#include "text/utf8.h"

#include <algorithm>

namespace quillet {
namespace {

// A set of punctuation characters whose ASCII part is kept as a bit mask:
// words mostly begin and end on letters, and an ASCII byte needs no decoding.
class CharSet {
public:
  constexpr explicit CharSet(std::u32string_view chars) : chars_(chars) {
    for (char32_t c : chars) {
      if (c < 0x80) ascii_[c >> 6] |= std::uint64_t{1} << (c & 63);
    }
  }
  bool contains(char32_t c) const {
    if (c < 0x80) return ((ascii_[c >> 6] >> (c & 63)) & 1) != 0;
    return chars_.find(c) != std::u32string_view::npos;
  }

private:
  std::u32string_view chars_;
  std::uint64_t ascii_[2] = {0, 0};
};

// Typographic quotes stand beside the ASCII ones: documents from word
// processors quote with them, and a name in quotes must still be found. The
// right single quote U+2019 is left out, being a letter of names (O\u2019Neil).
constexpr CharSet kPunctuation{U"!\"(),:;?\u00AB\u00BB\u201C\u201D\u201E\u201A\u2018\u2039\u203A"};
constexpr CharSet kPunctuationAndDots{
    U"!\"(),:;?\u00AB\u00BB\u201C\u201D\u201E\u201A\u2018\u2039\u203A."};
constexpr CharSet kClosingPunctuation{U",.!\"):;?\u00BB\u201C\u201D\u203A"};
constexpr std::string_view kSeparators = ",.:;";
constexpr std::string_view kNameClosers = ",.!):;?";

bool is_ascii(char byte) { return static_cast<unsigned char>(byte) < 0x80; }

// The start of the first character at or after `start` that is not in `set`.
std::size_t skip_leading(std::string_view word, std::size_t start, const CharSet& set) {
  while (start < word.size()) {
    if (is_ascii(word[start])) {
      if (!set.contains(static_cast<unsigned char>(word[start]))) break;
      ++start;
      continue;
    }
    const DecodedChar c = decode_at(word, start);
    if (!set.contains(c.cp)) break;
    start += c.length;
  }
  return start;
}

// The end of the last character before `end` (and after `start`) not in `set`.
std::size_t skip_trailing(std::string_view word, std::size_t start, std::size_t end, const CharSet& set) {
  while (end > start) {
    // An ASCII byte is a whole character, never the tail of a longer one.
    const std::size_t before = is_ascii(word[end - 1]) ? end - 1 : previous_boundary(word, end);
    if (!set.contains(decode_at(word, before).cp)) break;
    end = before;
  }
  return end;
}

std::string_view trim_set(std::string_view word, const CharSet& set) {
  // Most words begin and end with an ASCII letter or digit, which no set holds.
  if (!word.empty() && is_ascii_alnum(word.front()) && is_ascii_alnum(word.back())) return word;
  const std::size_t start = skip_leading(word, 0, set);
  const std::size_t end = skip_trailing(word, start, word.size(), set);
  return word.substr(start, end - start);
}

std::size_t char_count(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); i += decode_at(text, i).length) ++count;
  return count;
}

bool is_upper_case_letter(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && is_upper_case(c)); }
bool is_lower_case_letter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 0xAA && is_lower_case(c)); }
bool is_name_letter(char32_t c) {
  return (c < 0x80 && is_alphabetic(c)) || c == '-' || c == '\'' || c == U'\u2019' ||
         (c >= 0xAA && is_alphabetic(c));
}

bool all_name_letters(std::string_view text) {
  if (is_ascii_text(text)) {
    return std::all_of(text.begin(), text.end(), [](char c) { return is_ascii_letter(c) || c == '-' || c == '\''; });
  }
  for (std::size_t i = 0; i < text.size();) {
    const DecodedChar c = decode_at(text, i);
    if (!is_name_letter(c.cp)) return false;
    i += c.length;
  }
  return true;
}

bool is_particle(std::string_view word) {
  const std::string_view t = trim_punctuation_and_dots(word);
  return t == "von" || t == "van" || t == "der" || t == "de" || t == "zu";
}

bool particle_or_name(std::string_view word, const PackWordSets& sets) {
  return is_particle(word) || is_name_word(word, sets);
}

// A taught name and the text may differ in how their letters are composed.
bool is_user_name(std::span<const ScanUserName> names, ScanUserName::Part part, std::string_view word) {
  if (names.empty()) return false;
  const std::string form = nfc_text(word);
  for (const ScanUserName& name : names) {
    if (name.part == part && equals_ignoring_ascii_case(nfc_text(name.name), form)) return true;
  }
  return false;
}

}  // namespace

std::string_view trim_punctuation(std::string_view word) { return trim_set(word, kPunctuation); }

std::string_view trim_punctuation_and_dots(std::string_view word) {
  return trim_set(word, kPunctuationAndDots);
}

std::string_view without_trailing_separators(std::string_view word) {
  while (!word.empty() && kSeparators.find(word.back()) != std::string_view::npos) word.remove_suffix(1);
  return word;
}

std::string_view stripped_form(std::string_view word) {
  return without_trailing_separators(trim_punctuation_and_dots(word));
}

std::uint64_t word_end(const WordSpan& word) {
  return word.start + skip_trailing(word.text, 0, word.text.size(), kClosingPunctuation);
}

bool looks_like_number(std::string_view word) {
  const std::string_view t = trim_punctuation_and_dots(word);
  bool digit = false;
  for (char c : t) {
    if (is_ascii_digit(c)) {
      digit = true;
    } else if (std::string_view(" ()+-./").find(c) == std::string_view::npos) {
      return false;
    }
  }
  return digit;
}

bool is_ascii_text(std::string_view text) { return std::all_of(text.begin(), text.end(), is_ascii); }

void nfc_lower_into(std::string_view text, std::string& out) {
  if (!is_ascii_text(text)) {
    out = nfc_lower(text);
    return;
  }
  out.assign(text);
  for (char& c : out) c = ascii_lower(c);
}

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  }
  return true;
}

bool in_list_ignoring_ascii_case(PackWords list, std::string_view word) {
  for (std::string_view entry : list) {
    if (equals_ignoring_ascii_case(entry, word)) return true;
  }
  return false;
}

bool in_list_exactly(PackWords list, std::string_view word) {
  for (std::string_view entry : list) {
    if (entry == word) return true;
  }
  return false;
}

bool starts_with_upper_case_letter(std::string_view text) {
  return !text.empty() && is_upper_case_letter(decode_at(text, 0).cp);
}

bool has_lower_case_letter(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const DecodedChar c = decode_at(text, i);
    if (is_lower_case_letter(c.cp)) return true;
    i += c.length;
  }
  return false;
}

bool ends_with_any(std::string_view word, std::string_view characters) {
  return !word.empty() && characters.find(word.back()) != std::string_view::npos;
}

bool opens_with_bracket_or_quote(std::string_view word) {
  return word.starts_with('[') || word.starts_with('{') || word.starts_with('"') ||
         word.starts_with('(') || word.starts_with("\u00AB");
}

bool is_name_word(std::string_view word, const PackWordSets& sets) {
  return is_name_form(trim_punctuation_and_dots(word), sets);
}

bool is_name_form(std::string_view trimmed, const PackWordSets& sets) {
  // An ASCII first character other than a capital stays first through
  // normalising, or composes into a character that is no capital either (no
  // capital decomposes to such a base): most words leave here, uncopied.
  if (trimmed.empty() || (is_ascii(trimmed.front()) && !is_ascii_capital(trimmed.front()))) {
    return false;
  }
  // Normalising leaves ASCII as it is; only other texts need the copy.
  const bool ascii = is_ascii_text(trimmed);
  const std::string normalized = ascii ? std::string() : normalize_for_matching(trimmed);
  const std::string_view form = without_trailing_separators(ascii ? trimmed : std::string_view(normalized));
  if (char_count(form) < 2 || !starts_with_upper_case_letter(form)) return false;
  if (!all_name_letters(form)) return false;
  using namespace pack_list;
  if ((sets.exact.lists_holding(form) & (kNonNameWords | kDegrees)) != 0) return false;
  return (sets.any_case.lists_holding(form) & (kSalutations | kGreetings | kTitles | kTitleContinuations)) == 0;
}

bool is_shape_name_word(const PackWordSets& sets, std::string_view word) {
  const std::string_view a = trim_punctuation(word);
  const std::string_view b = trim_punctuation_and_dots(word);
  // Short words in capitals only are abbreviations far more often than names.
  if (char_count(b) <= 3 && !has_lower_case_letter(b)) return false;
  if (word.ends_with(':') || opens_with_bracket_or_quote(word)) return false;
  if (!is_name_word(word, sets)) return false;
  if (sets.company_forms.contains(a) || sets.company_forms.contains(b)) return false;
  return !sets.function_words.contains(b);
}

// The lists are written composed and in lower case; a text may be decomposed.
bool word_in_list(const WordSet& lower_case_words, std::string_view word) {
  return lower_case_words.contains(without_trailing_separators(trim_punctuation(word)));
}

bool has_surname_ending(std::string_view word, const PackWordSets& sets) {
  if (sets.pack.surname_endings.empty()) return false;
  const std::string_view s = trim_punctuation_and_dots(word);
  if (char_count(s) < 5 || !starts_with_upper_case_letter(s)) return false;
  if (sets.non_name_words_any_case.contains(s) || sets.roles_any_case.contains(s) ||
      sets.closing_words_any_case.contains(s)) {
    return false;
  }
  const std::string lower = nfc_lower(s);
  if (in_list_exactly(sets.pack.function_words, lower)) return false;
  for (std::string_view ending : sets.pack.surname_endings) {
    if (lower.size() > ending.size() && lower.ends_with(ending)) return true;
  }
  return false;
}

std::optional<TitleRun> read_title_run(const std::vector<WordSpan>& words, std::size_t start,
                                       const PackWordSets& sets) {
  if (start >= words.size()) return std::nullopt;
  const std::string_view first = trim_punctuation(words[start].text);
  if (!sets.titles.contains(first)) return std::nullopt;
  TitleRun run{start + 1, std::string(first)};
  while (run.next < words.size() && !words[run.next].after_line_break) {
    const std::string_view t = trim_punctuation(words[run.next].text);
    if (!sets.titles.contains(t) && !sets.title_continuations.contains(t)) break;
    run.text += ' ';
    run.text += t;
    ++run.next;
  }
  return run;
}

std::optional<NameRun> read_name_run(const std::vector<WordSpan>& words, std::size_t start,
                                     const PackWordSets& sets, bool may_begin_on_new_line) {
  if (start >= words.size()) return std::nullopt;
  const std::string_view first = words[start].text;
  if (words[start].after_line_break && !may_begin_on_new_line) return std::nullopt;
  if (first.ends_with(':') || opens_with_bracket_or_quote(first)) return std::nullopt;
  if (!particle_or_name(first, sets)) return std::nullopt;
  NameRun run{start, start};
  if (ends_with_any(first, kNameClosers)) return run;
  // A name has at most three words, but it does not end on a particle while a
  // name follows: the surname of "Klaus von der Heide" must not be left out.
  while ((run.last - run.first < 2 || is_particle(words[run.last].text)) && run.last + 1 < words.size()) {
    const WordSpan& next = words[run.last + 1];
    if (next.after_line_break || next.text.ends_with(':') || opens_with_bracket_or_quote(next.text) ||
        !particle_or_name(next.text, sets)) {
      break;
    }
    ++run.last;
    if (ends_with_any(next.text, kNameClosers)) break;
  }
  return run;
}

bool is_user_given_name(std::span<const ScanUserName> names, std::string_view word) {
  return is_user_name(names, ScanUserName::Part::Given, word);
}

bool is_user_family_name(std::span<const ScanUserName> names, std::string_view word) {
  return is_user_name(names, ScanUserName::Part::Family, word);
}

ScanHit new_pack_hit(const LanguagePack& pack, std::string_view rule_id, std::uint64_t start,
                     std::uint64_t end, Kind kind, MarkState state, SharedText explanation) {
  ScanHit hit;
  hit.rule.reserve(pack.code.size() + 1 + rule_id.size());
  hit.rule.append(pack.code).append(":").append(rule_id);
  hit.explanation = std::move(explanation);
  hit.start = start;
  hit.end = end;
  hit.state = state;
  hit.source = Source::LanguagePack;
  hit.kind = kind;
  return hit;
}

}  // namespace quillet
