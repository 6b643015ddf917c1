#include "scanner/word_tests.h"

#include "text/normalize.h"
#include "text/utf8.h"

namespace quillet {
namespace {

// Typographic quotes stand beside the ASCII ones: documents from word
// processors quote with them, and a name in quotes must still be found. The
// right single quote U+2019 is left out, being a letter of names (O\u2019Neil).
constexpr std::u32string_view kPunctuation = U"!\"(),:;?\u00AB\u00BB\u201C\u201D\u201E\u201A\u2018\u2039\u203A";
constexpr std::u32string_view kPunctuationAndDots =
    U"!\"(),:;?\u00AB\u00BB\u201C\u201D\u201E\u201A\u2018\u2039\u203A.";
constexpr std::u32string_view kClosingPunctuation = U",.!\"):;?\u00BB\u201C\u201D\u203A";
constexpr std::string_view kSeparators = ",.:;";
constexpr std::string_view kNameClosers = ",.!):;?";

bool in_set(char32_t c, std::u32string_view set) { return set.find(c) != std::u32string_view::npos; }

std::string_view trim_set(std::string_view word, std::u32string_view set) {
  std::size_t start = 0;
  while (start < word.size()) {
    const DecodedChar c = decode_at(word, start);
    if (!in_set(c.cp, set)) break;
    start += c.length;
  }
  std::size_t end = word.size();
  while (end > start) {
    const std::size_t before = previous_boundary(word, end);
    if (!in_set(decode_at(word, before).cp, set)) break;
    end = before;
  }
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

bool particle_or_name(std::string_view word, const LanguagePack& pack) {
  return is_particle(word) || is_name_word(word, pack);
}

// A taught name and the text may differ in how their letters are composed.
bool is_user_name(std::span<const ScanUserName> names, ScanUserName::Part part, std::string_view word) {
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
  std::size_t end = word.text.size();
  while (end > 0) {
    const std::size_t before = previous_boundary(word.text, end);
    if (!in_set(decode_at(word.text, before).cp, kClosingPunctuation)) break;
    end = before;
  }
  return word.start + end;
}

bool looks_like_number(std::string_view word) {
  const std::string_view t = trim_punctuation_and_dots(word);
  bool digit = false;
  for (char c : t) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (std::string_view(" ()+-./").find(c) == std::string_view::npos) {
      return false;
    }
  }
  return digit;
}

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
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

bool is_name_word(std::string_view word, const LanguagePack& pack) {
  const std::string normalized = normalize_for_matching(trim_punctuation_and_dots(word));
  const std::string_view form = without_trailing_separators(normalized);
  if (char_count(form) < 2 || !starts_with_upper_case_letter(form)) return false;
  if (!all_name_letters(form)) return false;
  if (in_list_exactly(pack.non_name_words, form) || in_list_exactly(pack.degrees, form)) return false;
  for (PackWords list : {pack.salutations, pack.greetings, pack.titles, pack.title_continuations}) {
    if (in_list_ignoring_ascii_case(list, form)) return false;
  }
  return true;
}

bool is_shape_name_word(const LanguagePack& pack, std::string_view word) {
  const std::string_view a = trim_punctuation(word);
  const std::string_view b = trim_punctuation_and_dots(word);
  // Short words in capitals only are abbreviations far more often than names.
  if (char_count(b) <= 3 && !has_lower_case_letter(b)) return false;
  if (word.ends_with(':') || opens_with_bracket_or_quote(word)) return false;
  if (!is_name_word(word, pack)) return false;
  if (in_list_exactly(pack.company_forms, a) || in_list_exactly(pack.company_forms, b)) return false;
  return !in_list_exactly(pack.function_words, nfc_lower(b));
}

// The lists are written composed and in lower case; a text may be decomposed.
bool word_in_list(PackWords list, std::string_view word) {
  return in_list_exactly(list, nfc_lower(without_trailing_separators(trim_punctuation(word))));
}

bool has_surname_ending(std::string_view word, const LanguagePack& pack) {
  if (pack.surname_endings.empty()) return false;
  const std::string_view s = trim_punctuation_and_dots(word);
  if (char_count(s) < 5 || !starts_with_upper_case_letter(s)) return false;
  for (PackWords list : {pack.non_name_words, pack.roles, pack.closing_words}) {
    if (in_list_ignoring_ascii_case(list, s)) return false;
  }
  const std::string lower = nfc_lower(s);
  if (in_list_exactly(pack.function_words, lower)) return false;
  for (std::string_view ending : pack.surname_endings) {
    if (lower.size() > ending.size() && lower.ends_with(ending)) return true;
  }
  return false;
}

std::optional<TitleRun> read_title_run(const std::vector<WordSpan>& words, std::size_t start,
                                       const LanguagePack& pack) {
  if (start >= words.size()) return std::nullopt;
  const std::string_view first = trim_punctuation(words[start].text);
  if (!in_list_ignoring_ascii_case(pack.titles, first)) return std::nullopt;
  TitleRun run{start + 1, std::string(first)};
  while (run.next < words.size() && !words[run.next].after_line_break) {
    const std::string_view t = trim_punctuation(words[run.next].text);
    if (!in_list_ignoring_ascii_case(pack.titles, t) &&
        !in_list_ignoring_ascii_case(pack.title_continuations, t)) {
      break;
    }
    run.text += ' ';
    run.text += t;
    ++run.next;
  }
  return run;
}

std::optional<NameRun> read_name_run(const std::vector<WordSpan>& words, std::size_t start,
                                     const LanguagePack& pack, bool may_begin_on_new_line) {
  if (start >= words.size()) return std::nullopt;
  const std::string_view first = words[start].text;
  if (words[start].after_line_break && !may_begin_on_new_line) return std::nullopt;
  if (first.ends_with(':') || opens_with_bracket_or_quote(first)) return std::nullopt;
  if (!particle_or_name(first, pack)) return std::nullopt;
  NameRun run{start, start};
  if (ends_with_any(first, kNameClosers)) return run;
  // A name has at most three words, but it does not end on a particle while a
  // name follows: the surname of "Klaus von der Heide" must not be left out.
  while ((run.last - run.first < 2 || is_particle(words[run.last].text)) && run.last + 1 < words.size()) {
    const WordSpan& next = words[run.last + 1];
    if (next.after_line_break || next.text.ends_with(':') || opens_with_bracket_or_quote(next.text) ||
        !particle_or_name(next.text, pack)) {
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
                     std::uint64_t end, Kind kind, MarkState state, std::string explanation) {
  ScanHit hit;
  hit.rule = std::string(pack.code) + ":" + std::string(rule_id);
  hit.explanation = std::move(explanation);
  hit.start = start;
  hit.end = end;
  hit.state = state;
  hit.source = Source::LanguagePack;
  hit.kind = kind;
  return hit;
}

}  // namespace quillet
