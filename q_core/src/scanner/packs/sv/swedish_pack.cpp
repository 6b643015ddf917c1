/*
 * Makes the Swedish language pack from fourteen embedded texts: word lists, a name bank and an
 * attribution. The accessor builds it on its first call and returns the same object from then on,
 * so the texts are not gathered again for each scan.
 */
#include "scanner/packs/sv/swedish_pack.h"

#include "platform/embedded_asset.h"

// Each asset declared here is read below through the accessor that carries its name, so a new list
// needs a line in both places.
QUILLET_DECLARE_ASSET(scanner_sv_salutations_txt);
QUILLET_DECLARE_ASSET(scanner_sv_greetings_txt);
QUILLET_DECLARE_ASSET(scanner_sv_titles_txt);
QUILLET_DECLARE_ASSET(scanner_sv_degrees_txt);
QUILLET_DECLARE_ASSET(scanner_sv_function_words_txt);
QUILLET_DECLARE_ASSET(scanner_sv_non_name_words_txt);
QUILLET_DECLARE_ASSET(scanner_sv_closing_words_txt);
QUILLET_DECLARE_ASSET(scanner_sv_roles_txt);
QUILLET_DECLARE_ASSET(scanner_sv_copulas_txt);
QUILLET_DECLARE_ASSET(scanner_sv_company_forms_txt);
QUILLET_DECLARE_ASSET(scanner_sv_company_connectors_txt);
QUILLET_DECLARE_ASSET(scanner_sv_surname_endings_txt);
QUILLET_DECLARE_ASSET(scanner_sv_attribution_txt);
QUILLET_DECLARE_ASSET(scanner_names_sv_SE_csv);

namespace quillet {

const LanguagePack& swedish_pack() {
  // With shape_only off, the name search skips its pass over capitalised runs, and a name after a
  // title or salutation stays Protected. Designated initialisers must keep the order in which the
  // struct declares its fields, so a new list cannot go just anywhere.
  static const BuiltPack built(
      PackFacts{.locale = "sv-SE",
                .code = "sv",
                .display_name = "Svenska",
                .english_name = "Swedish",
                .shape_only = false},
      PackTexts{
      .salutations = asset_text(asset_scanner_sv_salutations_txt()),
      .greetings = asset_text(asset_scanner_sv_greetings_txt()),
      .titles = asset_text(asset_scanner_sv_titles_txt()),
      .degrees = asset_text(asset_scanner_sv_degrees_txt()),
      .function_words = asset_text(asset_scanner_sv_function_words_txt()),
      .non_name_words = asset_text(asset_scanner_sv_non_name_words_txt()),
      .closing_words = asset_text(asset_scanner_sv_closing_words_txt()),
      .roles = asset_text(asset_scanner_sv_roles_txt()),
      .copulas = asset_text(asset_scanner_sv_copulas_txt()),
      .company_forms = asset_text(asset_scanner_sv_company_forms_txt()),
      .company_connectors = asset_text(asset_scanner_sv_company_connectors_txt()),
      .surname_endings = asset_text(asset_scanner_sv_surname_endings_txt()),
      .name_bank = asset_text(asset_scanner_names_sv_SE_csv()),
      .attribution = asset_text(asset_scanner_sv_attribution_txt()),
      });
  return built.pack();
}

}  // namespace quillet
