// A language pack's word lists as hash sets keyed by the form each name test
// compares, so asking about a word costs one lookup instead of a walk through
// the list. Built from a pack for one scan, so it always matches the pack's
// lists; it views the pack, which must outlive it.
#pragma once

#include "scanner/language_pack.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>

namespace quillet {

class WordSet {
public:
  enum class Match : unsigned char {
    Exactly,             // byte for byte
    IgnoringAsciiCase,   // same length, equal once ASCII capitals are small letters
    AfterLowerCasing,    // the word's NFC, fully lower-cased, equals an entry exactly
  };

  WordSet() = default;
  WordSet(PackWords list, Match match);

  bool contains(std::string_view word) const;
  bool empty() const { return keys_.empty(); }

private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  bool has_key(std::string_view key) const { return keys_.find(key) != keys_.end(); }

  Match match_ = Match::Exactly;
  std::size_t longest_ = 0;
  std::unordered_set<std::string, Hash, std::equal_to<>> keys_;
};

// The sets the name tests read; each field names its list and comparison.
struct PackWordSets {
  explicit PackWordSets(const LanguagePack& pack);
  PackWordSets(const PackWordSets&) = delete;
  PackWordSets& operator=(const PackWordSets&) = delete;

  const LanguagePack& pack;
  WordSet salutations;          // ignoring ASCII case
  WordSet greetings;            // ignoring ASCII case
  WordSet titles;               // ignoring ASCII case
  WordSet title_continuations;  // ignoring ASCII case
  WordSet degrees;              // exactly
  WordSet non_name_words;       // exactly
  WordSet non_name_words_any_case;
  WordSet function_words;       // after lower-casing
  WordSet closing_words;        // after lower-casing
  WordSet closing_words_any_case;
  WordSet roles;                // after lower-casing
  WordSet roles_any_case;
  WordSet copulas;              // after lower-casing
  WordSet company_forms;        // exactly
  WordSet company_connectors;   // exactly
};

}  // namespace quillet
