/*
 * Goes through the words of a text and collects places where a word that neither the bank nor the
 * user knows stands beside a given name the bank knows. Two tests look at a word and its right
 * neighbour on the same line: one for surname first with a comma, one for given name first. Both
 * read one set of references, put together per call from the pack, its hashed word lists, the
 * cached name library and the caller's test.
 */
#include "scanner/name_candidates.h"

#include "scanner/name_library.h"
#include "scanner/scan_records.h"
#include "scanner/word_tests.h"
#include "text/utf8.h"

#include <optional>

namespace quillet {
namespace {

constexpr std::string_view kBeforeGiven = "surname-before-a-known-given-name";
constexpr std::string_view kAfterGiven = "unknown-name-after-a-known-given-name";

// Holds references only, so it must not outlive the locals of the call that builds it.
struct Reading {
  const LanguagePack& pack;
  const PackWordSets& sets;
  const NameLibrary& library;
  const UserNameTest& is_user_name;

  bool is_function_word(std::string_view word) const {
    // The list is lower case and compared exactly, so the word is lowered first.
    return in_list_exactly(pack.function_words, to_lower_full(word));
  }
  // Neither the bank nor the user knows it yet.
  bool is_unknown(std::string_view name) const {
    // The caller's test comes last and is asked only about names the bank lacks.
    return !is_known_given_name(library, name) && !is_known_surname(library, name) && !is_user_name(name);
  }
};

CandidatePlace place_in(const WordSpan& word, std::string_view name, std::string_view reason) {
  // For "(Okonkwo," starting at 10 the name is found at 1, which gives 11 to 18. A name that is
  // not found verbatim is placed at the word's start.
  const std::size_t at = word.text.find(name);
  const std::uint64_t start = word.start + (at == std::string_view::npos ? 0 : at);
  return {std::string(reason), start, start + name.size(), true};
}

std::string_view without_trailing_list_marks(std::string_view word) {
  while (!word.empty() && (word.back() == ',' || word.back() == ':' || word.back() == ';')) word.remove_suffix(1);
  return word;
}

// "Okonkwo, Anna": an unknown name, a comma, then a given name the bank knows.
std::optional<CandidatePlace> surname_before_given(const std::vector<WordSpan>& words, std::size_t k,
                                                   const Reading& r) {
  const WordSpan& word = words[k];
  // The comma is looked for in the raw word, because the next step trims it off.
  if (!word.text.ends_with(',')) return std::nullopt;
  const std::string_view a = without_trailing_list_marks(trim_punctuation_and_dots(word.text));
  if (!is_name_word(a, r.sets)) return std::nullopt;
  const std::string_view u = stripped_form(a);
  if (!r.is_unknown(u)) return std::nullopt;
  // The bounds check must precede the look at the next word; a line break parts the pair.
  if (k + 1 >= words.size() || words[k + 1].after_line_break) return std::nullopt;
  const std::string_view v = stripped_form(words[k + 1].text);
  // A given name that is also a function word is too weak a sign to count.
  if (!is_known_given_name(r.library, v) || r.is_function_word(v)) return std::nullopt;
  return place_in(word, u, kBeforeGiven);
}

bool opens_like_no_name(std::string_view word) {
  return word.starts_with('"') || word.starts_with('(') || word.starts_with('[') || word.starts_with("\u00ab");
}

// "Anna Zelenka": a given name the bank knows, then an unknown name.
std::optional<CandidatePlace> unknown_after_given(const std::vector<WordSpan>& words, std::size_t k,
                                                  const Reading& r) {
  const std::string_view g = stripped_form(words[k].text);
  if (!is_known_given_name(r.library, g) || r.is_function_word(g)) return std::nullopt;
  if (!is_name_word(words[k].text, r.sets)) return std::nullopt;
  if (k + 1 >= words.size() || words[k + 1].after_line_break) return std::nullopt;
  const WordSpan& next = words[k + 1];
  // A word ending in a colon reads as a label, not as a surname.
  if (next.text.ends_with(':') || opens_like_no_name(next.text)) return std::nullopt;
  const std::string_view v = stripped_form(next.text);
  if (!is_name_word(v, r.sets) || !r.is_unknown(v)) return std::nullopt;
  if (in_list_exactly(r.pack.company_forms, v)) return std::nullopt;
  return place_in(next, v, kAfterGiven);
}

}  // namespace

std::vector<CandidatePlace> find_name_candidates(std::string_view text, const LanguagePack& pack,
                                                 const UserNameTest& is_user_name) {
  std::vector<CandidatePlace> places;
  const PackWordSets sets(pack);
  const Reading reading{pack, sets, name_library(pack.locale, pack.name_bank), is_user_name};
  const std::vector<WordSpan> words = split_words(text);
  for (std::size_t k = 0; k < words.size(); ++k) {
    auto place = surname_before_given(words, k, reading);
    // Tried only when the first test fails. In "Okonkwo, Anna Zelenka" word 0 yields Okonkwo by
    // the first test and word 1 yields Zelenka by this one.
    if (!place) place = unknown_after_given(words, k, reading);
    if (place) places.push_back(std::move(*place));
  }
  return places;
}

}  // namespace quillet
