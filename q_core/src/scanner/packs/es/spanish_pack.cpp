/*
 * Builds the Spanish language pack on the first call of its accessor, from a few fixed facts and
 * five embedded texts, and hands out the same object after that.
 */
#include "scanner/packs/es/spanish_pack.h"

#include "platform/embedded_asset.h"

QUILLET_DECLARE_ASSET(scanner_es_titles_txt);
QUILLET_DECLARE_ASSET(scanner_es_function_words_txt);
QUILLET_DECLARE_ASSET(scanner_es_non_name_words_txt);
QUILLET_DECLARE_ASSET(scanner_es_company_forms_txt);
QUILLET_DECLARE_ASSET(scanner_es_attribution_txt);

namespace quillet {

const LanguagePack& spanish_pack() {
  // With shape_only set, the name search also offers capitalised words in a row as names, and
  // lowers its person hits to suggestions.
  static const BuiltPack built(
      PackFacts{.locale = "es-ES",
                .code = "es",
                .display_name = "Español (ES)",
                .english_name = "Spanish",
                .shape_only = true},
      PackTexts{
      .titles = asset_text(asset_scanner_es_titles_txt()),
      .function_words = asset_text(asset_scanner_es_function_words_txt()),
      .non_name_words = asset_text(asset_scanner_es_non_name_words_txt()),
      .company_forms = asset_text(asset_scanner_es_company_forms_txt()),
      .attribution = asset_text(asset_scanner_es_attribution_txt()),
      });
  return built.pack();
}

}  // namespace quillet
