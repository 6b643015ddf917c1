/*
 * Builds catalogues of the app's texts from a language code or a test's own file, and wraps values
 * in isolate marks.
 */
#include "support/sentences.h"

#include "language_file.h"
#include "lookup_app_localizations.h"

#include <QLocale>

#include <memory>

namespace quillet::app::testing {

AppLocalizations catalogueOf(const QString& language) { return *lookupAppLocalizations(QLocale(language)); }

const AppLocalizations& english() {
  // Built on the first call and kept until the program ends, so references to it stay valid across
  // tests.
  static const AppLocalizations catalogue = catalogueOf(QStringLiteral("en"));
  return catalogue;
}

AppLocalizations catalogueFrom(const QString& language, const QByteArray& file) {
  const std::span bytes(reinterpret_cast<const std::byte*>(file.constData()), static_cast<std::size_t>(file.size()));
  return AppLocalizations::withTexts(
      language, std::make_shared<const l10n::LanguageTexts>(l10n::parseLanguageFile(language, bytes).texts));
}

QString isolated(const QString& value) { return QChar(0x2068) + value + QChar(0x2069); }

}  // namespace quillet::app::testing
