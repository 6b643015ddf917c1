#include "scanner/pack_word_sets.h"

#include "text/normalize.h"

#include <algorithm>
#include <array>

namespace quillet {
namespace {

bool is_ascii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

std::string ascii_lowered(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), ascii_lower);
  return out;
}

}  // namespace

WordSet::WordSet(PackWords list, Match match) : match_(match) {
  for (std::string_view entry : list) {
    longest_ = std::max(longest_, entry.size());
    keys_.insert(match == Match::IgnoringAsciiCase ? ascii_lowered(entry) : std::string(entry));
  }
}

bool WordSet::contains(std::string_view word) const {
  if (keys_.empty()) return false;
  if (match_ == Match::Exactly) return has_key(word);
  // NFC and the full lower-case mapping leave ASCII as ASCII lower-casing
  // does; other texts take the whole way.
  if (match_ == Match::AfterLowerCasing && !is_ascii(word)) return has_key(nfc_lower(word));
  // ASCII lower-casing keeps the length, so a longer word matches nothing.
  if (word.size() > longest_) return false;
  std::array<char, 64> buffer;
  if (word.size() > buffer.size()) return has_key(ascii_lowered(word));
  std::transform(word.begin(), word.end(), buffer.begin(), ascii_lower);
  return has_key(std::string_view(buffer.data(), word.size()));
}

PackWordSets::PackWordSets(const LanguagePack& p)
    : pack(p),
      salutations(p.salutations, WordSet::Match::IgnoringAsciiCase),
      greetings(p.greetings, WordSet::Match::IgnoringAsciiCase),
      titles(p.titles, WordSet::Match::IgnoringAsciiCase),
      title_continuations(p.title_continuations, WordSet::Match::IgnoringAsciiCase),
      degrees(p.degrees, WordSet::Match::Exactly),
      non_name_words(p.non_name_words, WordSet::Match::Exactly),
      non_name_words_any_case(p.non_name_words, WordSet::Match::IgnoringAsciiCase),
      function_words(p.function_words, WordSet::Match::AfterLowerCasing),
      closing_words(p.closing_words, WordSet::Match::AfterLowerCasing),
      closing_words_any_case(p.closing_words, WordSet::Match::IgnoringAsciiCase),
      roles(p.roles, WordSet::Match::AfterLowerCasing),
      roles_any_case(p.roles, WordSet::Match::IgnoringAsciiCase),
      copulas(p.copulas, WordSet::Match::AfterLowerCasing),
      company_forms(p.company_forms, WordSet::Match::Exactly),
      company_connectors(p.company_connectors, WordSet::Match::Exactly) {}

}  // namespace quillet
