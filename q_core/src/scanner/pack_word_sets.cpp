#include "scanner/pack_word_sets.h"

#include "scanner/word_tests.h"
#include "text/normalize.h"

#include <algorithm>
#include <array>

namespace quillet {
namespace {

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

std::string ascii_lowered(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), ascii_lower);
  return out;
}

std::uint64_t length_bit(std::size_t length) { return std::uint64_t{1} << std::min<std::size_t>(length, 63); }

// FNV-1a: short keys, no need for more.
std::size_t hash_of(std::string_view key) {
  std::uint64_t h = 14695981039346656037ull;
  for (char c : key) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return static_cast<std::size_t>(h ^ (h >> 32));
}

}  // namespace

WordSet::WordSet(PackWords list, Match match) : match_(match) {
  for (std::string_view entry : list) {
    std::string key = match == Match::IgnoringAsciiCase ? ascii_lowered(entry) : std::string(entry);
    if (std::find(keys_.begin(), keys_.end(), key) != keys_.end()) continue;
    lengths_ |= length_bit(key.size());
    keys_.push_back(std::move(key));
  }
  if (keys_.empty()) return;
  std::size_t size = 8;
  while (size < keys_.size() * 4) size *= 2;  // at most a quarter full: probes stay short
  slots_.assign(size, 0);
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    std::size_t at = hash_of(keys_[i]) & (size - 1);
    while (slots_[at] != 0) at = (at + 1) & (size - 1);
    slots_[at] = static_cast<std::uint32_t>(i + 1);
  }
}

bool WordSet::has_key(std::string_view key) const {
  if ((lengths_ & length_bit(key.size())) == 0) return false;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = hash_of(key) & mask; slots_[at] != 0; at = (at + 1) & mask) {
    if (keys_[slots_[at] - 1] == key) return true;
  }
  return false;
}

bool WordSet::contains(std::string_view word) const {
  if (keys_.empty()) return false;
  // NFC and the full lower-case mapping leave ASCII as ASCII lower-casing
  // does; other texts take the whole way.
  if (match_ == Match::AfterLowerCasing && !is_ascii_text(word)) return has_key(nfc_lower(word));
  // From here the compared form is as long as the word.
  if ((lengths_ & length_bit(word.size())) == 0) return false;
  if (match_ == Match::Exactly) return has_key(word);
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
