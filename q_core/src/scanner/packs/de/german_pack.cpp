/*
 * Assembles the German pack from embedded word lists and a name bank. The pack is built inside
 * german_pack on the first call and shared from then on; the German detectors call it again for
 * each hit and for their word lookups, so later calls must stay cheap.
 */
#include "scanner/packs/de/german_pack.h"

#include "platform/embedded_asset.h"

// A list reaches the pack in two steps: declared here, then read through its asset_ accessor into
// a field below. A declaration alone changes nothing.
QUILLET_DECLARE_ASSET(scanner_de_salutations_txt);
QUILLET_DECLARE_ASSET(scanner_de_greetings_txt);
QUILLET_DECLARE_ASSET(scanner_de_titles_txt);
QUILLET_DECLARE_ASSET(scanner_de_title_continuations_txt);
QUILLET_DECLARE_ASSET(scanner_de_degrees_txt);
QUILLET_DECLARE_ASSET(scanner_de_function_words_txt);
QUILLET_DECLARE_ASSET(scanner_de_non_name_words_txt);
QUILLET_DECLARE_ASSET(scanner_de_closing_words_txt);
QUILLET_DECLARE_ASSET(scanner_de_roles_txt);
QUILLET_DECLARE_ASSET(scanner_de_company_forms_txt);
QUILLET_DECLARE_ASSET(scanner_de_company_connectors_txt);
QUILLET_DECLARE_ASSET(scanner_de_attribution_txt);
QUILLET_DECLARE_ASSET(scanner_names_de_DE_csv);

namespace quillet {

const LanguagePack& german_pack() {
  // Static, so the reference returned below stays valid after the call and concurrent first
  // callers wait for one build. The initialisers must follow the declared field order; copulas and
  // surname endings are not set for German.
  static const BuiltPack built(
      PackFacts{.locale = "de-DE",
                .code = "de",
                .display_name = "Deutsch",
                .english_name = "German",
                .shape_only = false},
      PackTexts{
      .salutations = asset_text(asset_scanner_de_salutations_txt()),
      .greetings = asset_text(asset_scanner_de_greetings_txt()),
      .titles = asset_text(asset_scanner_de_titles_txt()),
      .title_continuations = asset_text(asset_scanner_de_title_continuations_txt()),
      .degrees = asset_text(asset_scanner_de_degrees_txt()),
      .function_words = asset_text(asset_scanner_de_function_words_txt()),
      .non_name_words = asset_text(asset_scanner_de_non_name_words_txt()),
      .closing_words = asset_text(asset_scanner_de_closing_words_txt()),
      .roles = asset_text(asset_scanner_de_roles_txt()),
      .company_forms = asset_text(asset_scanner_de_company_forms_txt()),
      .company_connectors = asset_text(asset_scanner_de_company_connectors_txt()),
      .name_bank = asset_text(asset_scanner_names_de_DE_csv()),
      .attribution = asset_text(asset_scanner_de_attribution_txt()),
      });
  return built.pack();
}

}  // namespace quillet
