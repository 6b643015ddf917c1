// The six language packs with their detectors, found by code; what a scan's
// languages select from them; and the two listings the API offers.
#pragma once

#include "scanner/label_catalogue.h"
#include "scanner/language_pack.h"
#include "scanner/name_candidates.h"
#include "scanner/scan_records.h"
#include "scanner/word_ids.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

struct PackRow {
  std::string code;
  std::string name;
  std::string locale;
  std::string version;
  std::vector<std::string> detector_labels;
  std::string attribution;
  std::uint32_t given_names = 0;
  std::uint32_t family_names = 0;

  bool operator==(const PackRow&) const = default;
};

struct LanguageRow {
  std::string code;
  std::string name;  // in the language's own script
  bool has_rules = false;

  bool operator==(const LanguageRow&) const = default;
};

// de, sv, en, ar, fr, es, each with its detectors.
std::vector<LanguagePack> language_packs();

// The first pack whose code equals `code` byte for byte ("DE", "de-DE" find nothing).
std::optional<LanguagePack> find_pack(std::string_view code);

// The person names and pack detector hits of the pack with that code; empty
// when no pack has it.
std::vector<ScanHit> pack_person_names(std::string_view text, std::string_view code,
                                       std::span<const ScanUserName> user_names);
// The same over the text's words (split_words of it).
std::vector<ScanHit> pack_person_names(std::string_view text, const std::vector<WordSpan>& words,
                                       std::string_view code, std::span<const ScanUserName> user_names);
// The same added to the end of `hits`.
void add_pack_person_names(std::string_view text, const std::vector<WordSpan>& words, const WordIds& ids,
                           std::string_view code, std::span<const ScanUserName> user_names,
                           std::vector<ScanHit>& hits);

std::vector<CandidatePlace> pack_name_candidates(std::string_view text, std::string_view code,
                                                 const UserNameTest& is_user_name);

// A built-in label rule set or a pack has the code.
bool has_rules_for(std::string_view code);

// The listing row of the pack with `code` under `display_name`; empty texts
// and zero counts when no pack has the code.
PackRow pack_row(std::string_view code, std::string_view display_name);

// One row per label rule set, then one per pack no set has.
std::vector<PackRow> packs();

// The 76 languages, those with rules first, each group by code.
std::vector<LanguageRow> languages();

// One of those languages has the code.
bool is_known_language(std::string_view code);

}  // namespace quillet
