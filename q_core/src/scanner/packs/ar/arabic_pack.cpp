/*
 * Assembles the Arabic pack from word lists and a name bank embedded in the program. The first
 * call to arabic_pack builds it, and later calls return the same object.
 */
#include "scanner/packs/ar/arabic_pack.h"

#include "platform/embedded_asset.h"

// Each name declared here gives the asset_ accessor of the same name that is called below, so a
// new list needs both a declaration and a field.
QUILLET_DECLARE_ASSET(scanner_ar_salutations_txt);
QUILLET_DECLARE_ASSET(scanner_ar_titles_txt);
QUILLET_DECLARE_ASSET(scanner_ar_function_words_txt);
QUILLET_DECLARE_ASSET(scanner_ar_non_name_words_txt);
QUILLET_DECLARE_ASSET(scanner_ar_company_forms_txt);
QUILLET_DECLARE_ASSET(scanner_ar_company_connectors_txt);
QUILLET_DECLARE_ASSET(scanner_ar_attribution_txt);
QUILLET_DECLARE_ASSET(scanner_names_ar_SA_csv);

namespace quillet {

const LanguagePack& arabic_pack() {
  // Designated initialisers must keep the field order of the struct; texts not named here, such as
  // greetings and roles, keep their defaults.
  static const BuiltPack built(
      PackFacts{.locale = "ar-SA",
                .code = "ar",
                .display_name = "العربية (AR)",
                .english_name = "Arabic",
                .shape_only = false},
      PackTexts{
      .salutations = asset_text(asset_scanner_ar_salutations_txt()),
      .titles = asset_text(asset_scanner_ar_titles_txt()),
      .function_words = asset_text(asset_scanner_ar_function_words_txt()),
      .non_name_words = asset_text(asset_scanner_ar_non_name_words_txt()),
      .company_forms = asset_text(asset_scanner_ar_company_forms_txt()),
      .company_connectors = asset_text(asset_scanner_ar_company_connectors_txt()),
      .name_bank = asset_text(asset_scanner_names_ar_SA_csv()),
      .attribution = asset_text(asset_scanner_ar_attribution_txt()),
      });
  return built.pack();
}

}  // namespace quillet
