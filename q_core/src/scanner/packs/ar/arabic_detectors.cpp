#include "scanner/packs/ar/arabic_detectors.h"

#include "platform/embedded_asset.h"
#include "scanner/name_library.h"
#include "scanner/packs/ar/arabic_fold.h"
#include "scanner/packs/ar/arabic_given_names.h"
#include "scanner/packs/ar/arabic_pack.h"
#include "scanner/word_tests.h"
#include "text/utf8.h"

#include <array>
#include <set>
#include <string>
#include <utility>

QUILLET_DECLARE_ASSET(scanner_ar_honorifics_txt);
QUILLET_DECLARE_ASSET(scanner_ar_closing_phrases_txt);

namespace quillet {
namespace {

constexpr std::string_view kSalutationWhy =
    "the words after an Arabic salutation or title, which nothing but a person follows";
constexpr std::string_view kLibraryWhy =
    "a given name in your Arabic name library \u2014 a dictionary match, and your word decides";
constexpr std::string_view kDigitsWhy =
    "a long number written in Arabic-Indic digits \u2014 a telephone number looks like this, and so can an order "
    "or an invoice number, so your word decides";

using FoldedSet = std::set<std::string, std::less<>>;

// The pack's word lists in the fold, built once from constants.
struct ArabicWords {
  FoldedSet family_names;    // the bank's family names
  FoldedSet lineage;         // words that join the parts of a name by descent or house
  FoldedSet salutations;     // salutations and titles
  FoldedSet abbreviations;   // titles written with a dot ("د."), compared with the dot
  FoldedSet honorifics;
  FoldedSet not_names;       // function words, non-names, company forms
  std::set<std::pair<std::string, std::string>, std::less<>> closing_phrases;
};

void add_folded(FoldedSet& set, PackWords list) {
  for (const std::string_view w : list) set.insert(arabic_fold(w));
}

const ArabicWords& arabic_words() {
  static const ArabicWords words = [] {
    const LanguagePack& pack = arabic_pack();
    ArabicWords w;
    for (const std::string_view row : name_bank_rows(pack.name_bank)) {
      const auto entry = bank_entry(row);
      if (entry && entry->type == "family") w.family_names.insert(arabic_fold(entry->name));
    }
    // bin, ibn (two spellings), bint, abu (two spellings), abi, umm, al (of a house), abd
    static constexpr std::string_view kLineage[] = {
        "\u0628\u0646", "\u0627\u0628\u0646", "\u0625\u0628\u0646", "\u0628\u0646\u062a",
        "\u0623\u0628\u0648", "\u0627\u0628\u0648", "\u0623\u0628\u064a", "\u0623\u0645",
        "\u0622\u0644", "\u0639\u0628\u062f"};
    add_folded(w.lineage, kLineage);
    add_folded(w.salutations, pack.salutations);
    add_folded(w.salutations, pack.titles);
    for (const std::string_view t : pack.titles) {
      if (t.size() > 1 && t.back() == '.') w.abbreviations.insert(arabic_fold(t));
    }
    add_folded(w.honorifics, entry_lines(asset_text(asset_scanner_ar_honorifics_txt())));
    add_folded(w.not_names, pack.function_words);
    add_folded(w.not_names, pack.non_name_words);
    add_folded(w.not_names, pack.company_forms);
    for (const std::string_view line : entry_lines(asset_text(asset_scanner_ar_closing_phrases_txt()))) {
      const std::size_t space = line.find(' ');
      if (space == std::string_view::npos) continue;
      w.closing_phrases.emplace(arabic_fold(line.substr(0, space)), arabic_fold(line.substr(space + 1)));
    }
    return w;
  }();
  return words;
}

bool is_arabic_letter_range(char32_t c) {
  return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0xFB50 && c <= 0xFEFF);
}

bool is_arabic_indic_digit(char32_t c) { return (c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9); }

template <class Test>
bool every_character(std::string_view text, Test test) {
  for (std::size_t i = 0; i < text.size();) {
    const auto c = decode_at(text, i);
    if (!test(c.cp)) return false;
    i += c.length;
  }
  return true;
}

// A salutation or title; an abbreviated title counts when the word keeps its
// dot, so "د." before a name reads as a title and a bare "د" does not.
bool is_salutation_word(std::string_view word) {
  const ArabicWords& w = arabic_words();
  if (w.salutations.contains(folded_word(word))) return true;
  return !w.abbreviations.empty() && w.abbreviations.contains(arabic_fold(trim_punctuation(word)));
}

bool is_honorific(std::string_view word) { return arabic_words().honorifics.contains(folded_word(word)); }

// A family name by its form: the article and the nisba ending, as in
// "العتيبي", "المصري".
bool has_family_name_form(std::string_view folded) {
  return folded.starts_with("\u0627\u0644") && folded.ends_with("\u064a") && character_count(folded) >= 5;
}

// After its first word a name goes on only with words that are parts of
// names: known given or family names, words of descent and what follows
// them, and family names by their form. An ordinary word after the name
// ("أحمد يعمل", Ahmad works) ends it.
bool is_lineage_word(std::string_view word) { return arabic_words().lineage.contains(folded_word(word)); }

bool goes_on_with(std::string_view word, bool after_lineage_word) {
  if (after_lineage_word) return true;
  const std::string folded = folded_word(word);
  const ArabicWords& w = arabic_words();
  return arabic_given_names().contains(folded) || w.family_names.contains(folded) || w.lineage.contains(folded) ||
         has_family_name_form(folded);
}

// Where the trimmed text of the word ends; the word's own end when it is not there.
std::uint64_t trimmed_end(const WordSpan& word) {
  const std::string_view t = trim_arabic_punctuation(word.text);
  const std::size_t at = t.empty() ? std::string_view::npos : word.text.find(t);
  return at == std::string_view::npos ? word.end() : word.start + at + t.size();
}

bool carries_punctuation(const WordSpan& word) { return trim_arabic_punctuation(word.text) != word.text; }

ScanHit arabic_hit(std::string_view rule, std::uint64_t start, std::uint64_t end, Kind kind, MarkState state,
                   std::string_view why) {
  return new_pack_hit(arabic_pack(), rule, start, end, kind, state, SharedText(why));
}

bool is_number_piece(char32_t c) { return is_arabic_indic_digit(c) || c == U'-' || c == 0x2013; }

std::size_t digit_count(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = decode_at(text, i);
    if (is_arabic_indic_digit(c.cp)) ++n;
    i += c.length;
  }
  return n;
}

}  // namespace

bool is_arabic_name_word(std::string_view word) {
  const std::string_view t = trim_arabic_punctuation(word);
  const std::string f = arabic_fold(t);
  if (character_count(f) < 2) return false;
  if (!every_character(t, [](char32_t c) { return is_arabic_letter_range(c) && !is_arabic_indic_digit(c); })) {
    return false;
  }
  const ArabicWords& w = arabic_words();
  return !w.not_names.contains(f) && !w.salutations.contains(f) && !w.honorifics.contains(f);
}

void arabic_salutation_names(const std::vector<WordSpan>& words, std::vector<ScanHit>& hits) {
  std::size_t i = 0;
  while (i < words.size()) {
    if (!is_salutation_word(words[i].text)) {
      ++i;
      continue;
    }
    std::size_t n = i + 1;
    while (n < words.size() && !words[n].after_line_break &&
           (is_salutation_word(words[n].text) || is_honorific(words[n].text))) {
      ++n;
    }
    std::size_t taken = 0;
    for (std::size_t k = n; k < words.size() && taken < 4; ++k) {
      if (words[k].after_line_break || !is_arabic_name_word(words[k].text)) break;
      if (taken > 0 && !goes_on_with(words[k].text, is_lineage_word(words[k - 1].text))) break;
      ++taken;
      if (carries_punctuation(words[k])) break;
    }
    if (taken == 0) {
      ++i;
      continue;
    }
    const std::size_t m = n + taken - 1;
    hits.push_back(arabic_hit("salutation", words[n].start, trimmed_end(words[m]), Kind::Person,
                              MarkState::Protected, kSalutationWhy));
    i = m + 1;
  }
}

void arabic_library_names(const std::vector<WordSpan>& words, std::vector<ScanHit>& hits) {
  const ArabicNameSet& given = arabic_given_names();
  const auto& phrases = arabic_words().closing_phrases;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (!is_arabic_name_word(words[i].text)) continue;
    const std::string folded = folded_word(words[i].text);
    if (!given.contains(folded)) continue;
    const bool next_on_line = i + 1 < words.size() && !words[i + 1].after_line_break;
    if (next_on_line && phrases.contains(std::pair(folded, folded_word(words[i + 1].text)))) continue;
    hits.push_back(arabic_hit("name-library", words[i].start, trimmed_end(words[i]), Kind::Person,
                              MarkState::Suggested, kLibraryWhy));
  }
}

void arabic_digit_numbers(const std::vector<WordSpan>& words, std::vector<ScanHit>& hits) {
  std::size_t i = 0;
  while (i < words.size()) {
    const std::string_view first = trim_arabic_punctuation(words[i].text);
    if (digit_count(first) == 0) {
      ++i;
      continue;
    }
    // A word with nothing left once trimmed holds no part of a number.
    auto joins = [&](std::size_t k) {
      const std::string_view t = trim_arabic_punctuation(words[k].text);
      return !t.empty() && every_character(t, is_number_piece);
    };
    if (!joins(i)) {
      ++i;
      continue;
    }
    std::size_t last = i;
    std::size_t digits = digit_count(first);
    while (last + 1 < words.size() && !words[last + 1].after_line_break && joins(last + 1)) {
      ++last;
      digits += digit_count(trim_arabic_punctuation(words[last].text));
    }
    if (digits >= 8 && digits <= 15) {
      hits.push_back(arabic_hit("digits-local", words[i].start, trimmed_end(words[last]), Kind::Phone,
                                MarkState::Suggested, kDigitsWhy));
    }
    i = last + 1;
  }
}

std::span<const PackDetector> arabic_detectors() {
  static constexpr std::array<PackDetector, 3> detectors = {{
      {"names after a salutation", arabic_salutation_names},
      {"names the owner's library knows", arabic_library_names},
      {"numbers in Arabic-Indic digits", arabic_digit_numbers},
  }};
  return detectors;
}

}  // namespace quillet
