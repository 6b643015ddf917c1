// What the scanner knows about one language: the words it reads names by, its
// name bank and its own detectors. Packs are built once and never change, so
// every field is a view of data that lives for the whole process.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace quillet {

struct ScanHit;
struct WordSpan;

// Appends the hits it finds in the words of one text; reports nothing else.
using PackDetectFn = void (*)(const std::vector<WordSpan>& words, std::vector<ScanHit>& hits);

struct PackDetector {
  std::string_view label;  // shown in pack listings
  PackDetectFn detect = nullptr;
};

using PackWords = std::span<const std::string_view>;

struct LanguagePack {
  std::string_view locale;        // "de-DE"; also the key of the pack's name library
  std::string_view code;          // "de"
  std::string_view display_name;
  std::string_view version;
  std::string_view english_name;  // used in explanations
  PackWords salutations;
  PackWords greetings;
  PackWords titles;
  PackWords title_continuations;
  PackWords degrees;
  PackWords function_words;   // lower case, never part of a name
  PackWords non_name_words;   // capitalised, never names
  PackWords closing_words;
  PackWords roles;
  PackWords copulas;
  PackWords company_forms;
  PackWords company_connectors;
  PackWords surname_endings;
  std::string_view name_bank;    // CSV text; empty when the pack has none
  std::string_view attribution;  // one line on the bank's sources and licences
  std::span<const PackDetector> detectors;  // run in this order after the person names
  bool shape_only = false;  // no bank: person names by their shape alone, all suggested
};

// The fixed facts of a pack; its lists, bank and attribution come from assets.
struct PackFacts {
  std::string_view locale;
  std::string_view code;
  std::string_view display_name;
  std::string_view english_name;
  bool shape_only = false;
};

// Asset texts with one entry per line; a list the pack does not have stays empty.
struct PackTexts {
  std::string_view salutations, greetings, titles, title_continuations, degrees, function_words,
      non_name_words, closing_words, roles, copulas, company_forms, company_connectors,
      surname_endings;
  std::string_view name_bank;
  std::string_view attribution;  // its first line is used
};

// Owns the split lists that a pack's views point into; lives as long as the
// pack is used, so it can be neither copied nor moved.
class BuiltPack {
public:
  BuiltPack(const PackFacts& facts, const PackTexts& texts);
  BuiltPack(const BuiltPack&) = delete;
  BuiltPack& operator=(const BuiltPack&) = delete;

  const LanguagePack& pack() const { return pack_; }

  static constexpr std::size_t kListCount = 13;

private:
  std::array<std::vector<std::string_view>, kListCount> lists_;
  LanguagePack pack_;
};

// The entries of a one-entry-per-line text: LF ends a line, one CR before it is
// dropped, empty lines are skipped.
std::vector<std::string_view> entry_lines(std::string_view text);
// The fields of one such entry, split at its tabs.
std::vector<std::string_view> tab_fields(std::string_view line);

}  // namespace quillet
