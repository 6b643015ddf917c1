/*
 * Joins the French locale facts to five embedded texts in one LanguagePack, made when it is first
 * asked for and shared by later callers.
 */
#include "scanner/packs/fr/french_pack.h"

#include "platform/embedded_asset.h"

QUILLET_DECLARE_ASSET(scanner_fr_titles_txt);
QUILLET_DECLARE_ASSET(scanner_fr_function_words_txt);
QUILLET_DECLARE_ASSET(scanner_fr_non_name_words_txt);
QUILLET_DECLARE_ASSET(scanner_fr_company_forms_txt);
QUILLET_DECLARE_ASSET(scanner_fr_attribution_txt);

namespace quillet {

const LanguagePack& french_pack() {
  // A function-local static is initialised once even if threads arrive together, and it lives on
  // after the call, as a returned reference needs.
  static const BuiltPack built(
      PackFacts{.locale = "fr-FR",
                .code = "fr",
                .display_name = "Français (FR)",
                .english_name = "French",
                .shape_only = true},
      PackTexts{
      .titles = asset_text(asset_scanner_fr_titles_txt()),
      .function_words = asset_text(asset_scanner_fr_function_words_txt()),
      .non_name_words = asset_text(asset_scanner_fr_non_name_words_txt()),
      .company_forms = asset_text(asset_scanner_fr_company_forms_txt()),
      .attribution = asset_text(asset_scanner_fr_attribution_txt()),
      });
  return built.pack();
}

}  // namespace quillet
