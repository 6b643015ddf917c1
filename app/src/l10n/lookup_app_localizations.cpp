/*
 * Maps a locale to the catalogue of its language by comparing language codes with
 * catalogueLanguages. lookupAppLocalizations pairs the matched code with its built-in texts or
 * returns an error as a value. The delegate functions rest on the same match, so isSupported and
 * load agree on which languages are served.
 */
#include "lookup_app_localizations.h"

#include "built_in_texts.h"
#include "languages.h"

#include <optional>

namespace quillet {

using namespace Qt::Literals::StringLiterals;

namespace {

// The locale's language code as Qt reads it: a deprecated subtag ("iw") is
// already its preferred one ("he"), and the C locale is "C".
std::optional<QString> catalogueLanguage(const QLocale& locale) {
  QString code = QLocale::languageToCode(locale.language());
  for (std::u16string_view language : l10n::catalogueLanguages) {
    // The whole code must be equal: de_AT gives "de" and matches, while pt_BR gives "pt" and ends
    // in nullopt.
    if (QStringView(code) == QStringView(language)) return code;
  }
  return std::nullopt;
}

}  // namespace

QStringList supportedLanguages() {
  QStringList out;
  for (std::u16string_view language : l10n::catalogueLanguages) {
    out << QStringView(language).toString();
  }
  return out;
}

std::expected<AppLocalizations, LookupError> lookupAppLocalizations(const QLocale& locale) {
  if (auto language = catalogueLanguage(locale)) {
    return AppLocalizations::withTexts(*language, l10n::builtInTexts(*language));
  }
  // The message carries the locale's full name, such as pt_BR, not just the code that was
  // compared.
  return std::unexpected(LookupError{
      u"The catalogue's delegate failed to load the unsupported locale \"%1\". This is a fault of "
      u"how the catalogue was generated: please report it with a small sample app that shows it "
      u"and the generation settings that were used."_s.arg(locale.name())});
}

namespace appLocalizationsDelegate {

bool isSupported(const QLocale& locale) { return catalogueLanguage(locale).has_value(); }

std::expected<AppLocalizations, LookupError> load(const QLocale& locale) {
  return lookupAppLocalizations(locale);
}

bool shouldReload() { return false; }

}  // namespace appLocalizationsDelegate

}  // namespace quillet
