// A language pack's word lists as hash tables keyed by the form each name
// test compares, so asking about a word costs one lookup instead of a walk
// through the lists. Built from a pack for one scan, so it always matches the
// pack's lists; it views the pack, which must outlive it.
#pragma once

#include "scanner/language_pack.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillet {

// Which lists of a pack hold a word, one bit per list.
using ListMask = std::uint16_t;
namespace pack_list {
inline constexpr ListMask kSalutations = 1 << 0;
inline constexpr ListMask kGreetings = 1 << 1;
inline constexpr ListMask kTitles = 1 << 2;
inline constexpr ListMask kTitleContinuations = 1 << 3;
inline constexpr ListMask kDegrees = 1 << 4;
inline constexpr ListMask kFunctionWords = 1 << 5;
inline constexpr ListMask kNonNameWords = 1 << 6;
inline constexpr ListMask kClosingWords = 1 << 7;
inline constexpr ListMask kRoles = 1 << 8;
inline constexpr ListMask kCopulas = 1 << 9;
inline constexpr ListMask kCompanyForms = 1 << 10;
inline constexpr ListMask kCompanyConnectors = 1 << 11;
}  // namespace pack_list

// Several lists compared one way, in one table, so that one lookup answers
// for all of them.
class WordTable {
public:
  enum class Match : unsigned char {
    Exactly,             // byte for byte
    IgnoringAsciiCase,   // same length, equal once ASCII capitals are small letters
    AfterLowerCasing,    // the word's NFC, fully lower-cased, equals an entry exactly
  };

  WordTable(Match match, std::initializer_list<std::pair<PackWords, ListMask>> lists);

  // The lists that hold the word (0 for none).
  ListMask lists_holding(std::string_view word) const;
  // The lists with at least one entry.
  ListMask lists_present() const { return present_; }

private:
  ListMask mask_of_key(std::string_view key) const;

  // A small open-addressing table: the lists hold a few dozen entries, and a
  // lookup is asked for nearly every word of a text.
  Match match_ = Match::Exactly;
  std::uint64_t lengths_ = 0;              // bit n: some key has n bytes (the last bit: 63 or more)
  std::vector<std::string> keys_;          // the entries in the form they compare in
  std::vector<ListMask> masks_;            // the lists that hold each key
  ListMask present_ = 0;
  std::vector<std::uint32_t> slots_;       // an index into keys_ plus one; 0 is free
};

// One list of a table.
class WordSet {
public:
  using Match = WordTable::Match;
  WordSet(const WordTable& table, ListMask list) : table_(&table), list_(list) {}
  // An empty list needs no lookup (which may lower-case the word).
  bool contains(std::string_view word) const {
    return (table_->lists_present() & list_) != 0 && (table_->lists_holding(word) & list_) != 0;
  }

private:
  const WordTable* table_;
  ListMask list_;
};

// The tables the name tests read, and each list of them by its name.
struct PackWordSets {
  explicit PackWordSets(const LanguagePack& pack);
  PackWordSets(const PackWordSets&) = delete;
  PackWordSets& operator=(const PackWordSets&) = delete;

  const LanguagePack& pack;
  const WordTable exact;     // degrees, non-names, company forms, connectors
  const WordTable any_case;  // salutations, greetings, titles, continuations, non-names, closings, roles
  const WordTable lowered;   // function words, closing words, roles, copulas

  WordSet salutations{any_case, pack_list::kSalutations};
  WordSet greetings{any_case, pack_list::kGreetings};
  WordSet titles{any_case, pack_list::kTitles};
  WordSet title_continuations{any_case, pack_list::kTitleContinuations};
  WordSet degrees{exact, pack_list::kDegrees};
  WordSet non_name_words{exact, pack_list::kNonNameWords};
  WordSet non_name_words_any_case{any_case, pack_list::kNonNameWords};
  WordSet function_words{lowered, pack_list::kFunctionWords};
  WordSet closing_words{lowered, pack_list::kClosingWords};
  WordSet closing_words_any_case{any_case, pack_list::kClosingWords};
  WordSet roles{lowered, pack_list::kRoles};
  WordSet roles_any_case{any_case, pack_list::kRoles};
  WordSet copulas{lowered, pack_list::kCopulas};
  WordSet company_forms{exact, pack_list::kCompanyForms};
  WordSet company_connectors{exact, pack_list::kCompanyConnectors};
};

}  // namespace quillet
