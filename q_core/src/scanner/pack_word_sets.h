// A language pack's word lists as hash sets keyed by the form each name test
// compares, so asking about a word costs one lookup instead of a walk through
// the list. Built from a pack for one scan, so it always matches the pack's
// lists; it views the pack, which must outlive it.
#pragma once

#include "scanner/language_pack.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
  bool has_key(std::string_view key) const;

  // A small open-addressing table: the lists hold a few dozen entries, and a
  // lookup is asked for nearly every word of a text.
  Match match_ = Match::Exactly;
  std::uint64_t lengths_ = 0;              // bit n: some key has n bytes (the last bit: 63 or more)
  std::vector<std::string> keys_;          // the entries in the form they compare in
  std::vector<std::uint32_t> slots_;       // an index into keys_ plus one; 0 is free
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
