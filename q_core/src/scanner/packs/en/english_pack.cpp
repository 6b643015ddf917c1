/*
 * Assembles the English pack from embedded word lists and a name bank. english_pack builds it on
 * the first call and hands out the same object afterwards, which lets uk_addresses ask for it at
 * each hit without a rebuild.
 */
#include "scanner/packs/en/english_pack.h"

#include "platform/embedded_asset.h"

// These declarations stand outside the namespace and supply the asset_ accessors called below.
// Removing a list means removing both its declaration and its field.
QUILLET_DECLARE_ASSET(scanner_en_salutations_txt);
QUILLET_DECLARE_ASSET(scanner_en_greetings_txt);
QUILLET_DECLARE_ASSET(scanner_en_titles_txt);
QUILLET_DECLARE_ASSET(scanner_en_degrees_txt);
QUILLET_DECLARE_ASSET(scanner_en_function_words_txt);
QUILLET_DECLARE_ASSET(scanner_en_non_name_words_txt);
QUILLET_DECLARE_ASSET(scanner_en_closing_words_txt);
QUILLET_DECLARE_ASSET(scanner_en_roles_txt);
QUILLET_DECLARE_ASSET(scanner_en_copulas_txt);
QUILLET_DECLARE_ASSET(scanner_en_company_forms_txt);
QUILLET_DECLARE_ASSET(scanner_en_company_connectors_txt);
QUILLET_DECLARE_ASSET(scanner_en_surname_endings_txt);
QUILLET_DECLARE_ASSET(scanner_en_attribution_txt);
QUILLET_DECLARE_ASSET(scanner_names_en_GB_csv);

namespace quillet {

const LanguagePack& english_pack() {
  // Construction happens once, even when several threads make the first call together. Fields must
  // be named in their declared order, so a new text goes in at its place in the struct and not at
  // the end. English sets copulas and surname endings, which the German pack does not, and leaves
  // title continuations at their default.
  static const BuiltPack built(
      PackFacts{.locale = "en-GB",
                .code = "en",
                .display_name = "English",
                .english_name = "English",
                .shape_only = false},
      PackTexts{
      .salutations = asset_text(asset_scanner_en_salutations_txt()),
      .greetings = asset_text(asset_scanner_en_greetings_txt()),
      .titles = asset_text(asset_scanner_en_titles_txt()),
      .degrees = asset_text(asset_scanner_en_degrees_txt()),
      .function_words = asset_text(asset_scanner_en_function_words_txt()),
      .non_name_words = asset_text(asset_scanner_en_non_name_words_txt()),
      .closing_words = asset_text(asset_scanner_en_closing_words_txt()),
      .roles = asset_text(asset_scanner_en_roles_txt()),
      .copulas = asset_text(asset_scanner_en_copulas_txt()),
      .company_forms = asset_text(asset_scanner_en_company_forms_txt()),
      .company_connectors = asset_text(asset_scanner_en_company_connectors_txt()),
      .surname_endings = asset_text(asset_scanner_en_surname_endings_txt()),
      .name_bank = asset_text(asset_scanner_names_en_GB_csv()),
      .attribution = asset_text(asset_scanner_en_attribution_txt()),
      });
  return built.pack();
}

}  // namespace quillet
