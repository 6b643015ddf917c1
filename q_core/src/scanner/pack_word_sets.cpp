/*
 * Turns a pack's word lists into three hash tables, one for each way of comparing, and answers a
 * lookup with a mask of the lists that hold the word. Building brings entries into their compared
 * form, merges equal ones and then lays out the slots. A lookup brings the word into the same
 * form, rules out lengths no key has, and only then hashes and probes.
 */
#include "scanner/pack_word_sets.h"

#include "scanner/general_rules/rule_text.h"
#include "scanner/word_tests.h"
#include "text/normalize.h"

#include <algorithm>
#include <array>

namespace quillet {
namespace {

std::string ascii_lowered(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), ascii_lower);
  return out;
}

// Lengths of 63 and more share the top bit, since shifting a 64-bit value by 64 or more is
// undefined: 5 gives bit 5, 80 gives bit 63.
std::uint64_t length_bit(std::size_t length) { return std::uint64_t{1} << std::min<std::size_t>(length, 63); }

// FNV-1a: short keys, no need for more.
std::size_t hash_of(std::string_view key) {
  std::uint64_t h = 14695981039346656037ull;
  for (char c : key) {
    // Without the cast a signed char above 127 would spread its sign over the high bits and change
    // the hash between platforms.
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  // Slots are picked by the low bits, so the high half is mixed into them.
  return static_cast<std::size_t>(h ^ (h >> 32));
}

}  // namespace

WordTable::WordTable(Match match, std::initializer_list<std::pair<PackWords, ListMask>> lists) : match_(match) {
  for (const auto& [list, bit] : lists) {
    if (!list.empty()) present_ |= bit;
    for (std::string_view entry : list) {
      // For AfterLowerCasing the entry is kept as written, so it matches only if the list already
      // has it in lower-case NFC.
      std::string key = match == Match::IgnoringAsciiCase ? ascii_lowered(entry) : std::string(entry);
      const auto known = std::find(keys_.begin(), keys_.end(), key);
      if (known != keys_.end()) {
        // An entry found in several lists keeps one key and gathers their bits: closing words and
        // roles together give 128 + 256 = 384.
        masks_[static_cast<std::size_t>(known - keys_.begin())] |= bit;
        continue;
      }
      lengths_ |= length_bit(key.size());
      keys_.push_back(std::move(key));
      masks_.push_back(bit);
    }
  }
  if (keys_.empty()) return;
  // The size stays a power of two so that masking with size - 1 can stand in for a modulo. Ten
  // keys need 40 slots and get 64.
  std::size_t size = 8;
  while (size < keys_.size() * 4) size *= 2;  // at most a quarter full: probes stay short
  slots_.assign(size, 0);
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    std::size_t at = hash_of(keys_[i]) & (size - 1);
    while (slots_[at] != 0) at = (at + 1) & (size - 1);
    slots_[at] = static_cast<std::uint32_t>(i + 1);
  }
}

ListMask WordTable::mask_of_key(std::string_view key) const {
  // Can let a wrong word through but never drops a key, as each key set its bit when added.
  if ((lengths_ & length_bit(key.size())) == 0) return 0;
  const std::size_t mask = slots_.size() - 1;
  // Ends at the first free slot, which exists because the table is never full; keys are never
  // removed, so no gap cuts a probe short.
  for (std::size_t at = hash_of(key) & mask; slots_[at] != 0; at = (at + 1) & mask) {
    const std::size_t index = slots_[at] - 1;
    if (keys_[index] == key) return masks_[index];
  }
  return 0;
}

ListMask WordTable::lists_holding(std::string_view word) const {
  // Must come first: without keys there are no slots, and the probe would read from an empty
  // vector.
  if (keys_.empty()) return 0;
  // NFC and the full lower-case mapping leave ASCII as ASCII lower-casing
  // does; other texts take the whole way.
  if (match_ == Match::AfterLowerCasing && !is_ascii_text(word)) return mask_of_key(nfc_lower(word));
  // From here the compared form is as long as the word.
  if ((lengths_ & length_bit(word.size())) == 0) return 0;
  if (match_ == Match::Exactly) return mask_of_key(word);
  // Lowering on the stack spares an allocation for words up to 64 bytes; the view into it is used
  // only during the lookup.
  std::array<char, 64> buffer;
  if (word.size() > buffer.size()) return mask_of_key(ascii_lowered(word));
  std::transform(word.begin(), word.end(), buffer.begin(), ascii_lower);
  return mask_of_key(std::string_view(buffer.data(), word.size()));
}

// Non-names, closing words and roles go into two tables because they are asked about in two ways.
// The surname endings are in none.
PackWordSets::PackWordSets(const LanguagePack& p)
    : pack(p),
      exact(WordTable::Match::Exactly, {{p.degrees, pack_list::kDegrees},
                                        {p.non_name_words, pack_list::kNonNameWords},
                                        {p.company_forms, pack_list::kCompanyForms},
                                        {p.company_connectors, pack_list::kCompanyConnectors}}),
      any_case(WordTable::Match::IgnoringAsciiCase, {{p.salutations, pack_list::kSalutations},
                                                     {p.greetings, pack_list::kGreetings},
                                                     {p.titles, pack_list::kTitles},
                                                     {p.title_continuations, pack_list::kTitleContinuations},
                                                     {p.non_name_words, pack_list::kNonNameWords},
                                                     {p.closing_words, pack_list::kClosingWords},
                                                     {p.roles, pack_list::kRoles}}),
      lowered(WordTable::Match::AfterLowerCasing, {{p.function_words, pack_list::kFunctionWords},
                                                   {p.closing_words, pack_list::kClosingWords},
                                                   {p.roles, pack_list::kRoles},
                                                   {p.copulas, pack_list::kCopulas}}) {}

}  // namespace quillet
