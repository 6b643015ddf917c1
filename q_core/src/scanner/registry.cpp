/*
 * Puts the language packs together with their detectors, passes each request for names on to the
 * pack with the wanted code, and builds the listings. Nothing is kept between calls: a lookup
 * builds the whole pack list anew and copies one pack out of it. A language can have label rules,
 * a pack, both or neither, so the listings and the rule tests consult the label catalogue as well
 * as the packs.
 */
#include "scanner/registry.h"

#include "platform/checked_math.h"
#include "platform/embedded_asset.h"
#include "scanner/label_catalogue.h"
#include "scanner/name_library.h"
#include "scanner/packs/ar/arabic_detectors.h"
#include "scanner/packs/ar/arabic_pack.h"
#include "scanner/packs/de/german_detectors.h"
#include "scanner/packs/de/german_pack.h"
#include "scanner/packs/en/english_detectors.h"
#include "scanner/packs/en/english_pack.h"
#include "scanner/packs/es/spanish_checks.h"
#include "scanner/packs/es/spanish_pack.h"
#include "scanner/packs/fr/french_checks.h"
#include "scanner/packs/fr/french_pack.h"
#include "scanner/packs/sv/swedish_pack.h"
#include "scanner/person_names.h"

#include <algorithm>

QUILLET_DECLARE_ASSET(scanner_languages_txt);

namespace quillet {
namespace {

// The pack holds only a span, so the detector array must outlive every copy of the pack.
LanguagePack with_detectors(LanguagePack pack, std::span<const PackDetector> detectors) {
  pack.detectors = detectors;
  return pack;
}

bool catalogue_has(const std::vector<LabelRuleSet>& sets, std::string_view code) {
  return std::any_of(sets.begin(), sets.end(), [&](const LabelRuleSet& set) { return set.code == code; });
}

// Takes the sets from the caller so that a loop over many codes loads the catalogue once. The
// packs are built only when no set has the code.
bool has_rules_in(const std::vector<LabelRuleSet>& sets, std::string_view code) {
  return catalogue_has(sets, code) || find_pack(code).has_value();
}

}  // namespace

std::vector<LanguagePack> language_packs() {
  return {
      with_detectors(german_pack(), german_pack_detectors()),
      with_detectors(swedish_pack(), {}),
      with_detectors(english_pack(), english_pack_detectors()),
      with_detectors(arabic_pack(), arabic_detectors()),
      with_detectors(french_pack(), french_pack_detectors()),
      with_detectors(spanish_pack(), spanish_pack_detectors()),
  };
}

std::optional<LanguagePack> find_pack(std::string_view code) {
  for (LanguagePack& pack : language_packs()) {
    // Copies the pack out, since the list it sits in is gone once the loop ends.
    if (pack.code == code) return pack;
  }
  return std::nullopt;
}

std::vector<ScanHit> pack_person_names(std::string_view text, std::string_view code,
                                       std::span<const ScanUserName> user_names) {
  const auto pack = find_pack(code);
  if (!pack) return {};
  return find_person_names(text, *pack, user_names);
}

std::vector<ScanHit> pack_person_names(std::string_view text, const std::vector<WordSpan>& words,
                                       std::string_view code, std::span<const ScanUserName> user_names) {
  const auto pack = find_pack(code);
  if (!pack) return {};
  return find_person_names(text, words, *pack, user_names);
}

void add_pack_person_names(std::string_view text, const std::vector<WordSpan>& words, const WordIds& ids,
                           std::string_view code, std::span<const ScanUserName> user_names,
                           std::vector<ScanHit>& hits) {
  // An unknown code leaves `hits` as it was, with the earlier hits still in it.
  if (const auto pack = find_pack(code)) add_person_names(text, words, ids, *pack, user_names, hits);
}

std::vector<CandidatePlace> pack_name_candidates(std::string_view text, std::string_view code,
                                                 const UserNameTest& is_user_name) {
  const auto pack = find_pack(code);
  if (!pack) return {};
  return find_name_candidates(text, *pack, is_user_name);
}

bool has_rules_for(std::string_view code) { return has_rules_in(label_rule_sets(), code); }

PackRow pack_row(std::string_view code, std::string_view display_name) {
  PackRow row;
  row.code = code;
  row.name = display_name;
  const auto pack = find_pack(code);
  // A label rule set without a pack still gets its row in packs(), with just code and name filled.
  if (!pack) return row;
  row.locale = pack->locale;
  row.version = pack->version;
  for (const PackDetector& d : pack->detectors) row.detector_labels.emplace_back(d.label);
  row.attribution = pack->attribution;
  const NameLibrary& library = name_library(pack->locale, pack->name_bank);
  // The row's counts have 32 bits and size() may have more; a bare conversion would wrap.
  row.given_names = saturated_count(library.given_names.size());
  row.family_names = saturated_count(library.family_names.size());
  return row;
}

std::vector<PackRow> packs() {
  std::vector<PackRow> rows;
  const auto sets = label_rule_sets();
  for (const LabelRuleSet& set : sets) rows.push_back(pack_row(set.code, set.name));
  for (const LanguagePack& pack : language_packs()) {
    // A pack whose code is in a set got its row above, under the set's name. With sets for de and
    // fr alone, the rows run de, fr, sv, en, ar, es.
    if (!catalogue_has(sets, pack.code)) rows.push_back(pack_row(pack.code, pack.display_name));
  }
  return rows;
}

std::vector<LanguageRow> languages() {
  std::vector<LanguageRow> rows;
  const auto sets = label_rule_sets();
  for (const std::string_view line : entry_lines(asset_text(asset_scanner_languages_txt()))) {
    // The first tab parts code from name, so a later tab stays in the name; a line without one is
    // skipped.
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) continue;
    const std::string_view code = line.substr(0, tab);
    rows.push_back({std::string(code), std::string(line.substr(tab + 1)), has_rules_in(sets, code)});
  }
  std::stable_sort(rows.begin(), rows.end(), [](const LanguageRow& a, const LanguageRow& b) {
    // When just one of the two has rules it goes first whatever its code: sv with rules comes
    // before ab without. Equal codes keep the asset's order.
    if (a.has_rules != b.has_rules) return a.has_rules;
    return a.code < b.code;
  });
  return rows;
}

bool is_known_language(std::string_view code) {
  // Builds and sorts the full listing on each call, so to test many codes, call languages() once
  // and search its rows.
  const auto rows = languages();
  return std::any_of(rows.begin(), rows.end(), [&](const LanguageRow& row) { return row.code == code; });
}

}  // namespace quillet
