/*
 * Cleans and checks the language code that names a user list, and makes sure that the list has a
 * setting in the vault model.
 */
#include "ops/taught/list_language.h"

#include "scanner/registry.h"
#include "text/normalize.h"
#include "text/trim.h"
#include "text/user_value.h"
#include "text/utf8.h"

#include <algorithm>

namespace quillet {

Result<std::string> check_list_language(std::string_view text) {
  // " SV " becomes "sv"; a refusal quotes this cleaned code, not the text as typed.
  std::string code = to_lower_full(nfc_text(trim_white_space(text)));
  if (is_known_language(code)) return code;
  return fail(input_refused(quoted_value(code) + std::string(kUnknownListLanguage)));
}

void ensure_list_setting(VaultModel& model, std::string_view list) {
  const bool has = std::any_of(model.list_settings.begin(), model.list_settings.end(),
                               [&](const ListSetting& s) { return s.list == list; });
  // An existing setting is left alone, so a list switched off stays off.
  if (!has) model.list_settings.push_back(ListSetting{std::string(list), true});
}

}  // namespace quillet
