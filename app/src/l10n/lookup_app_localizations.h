// Finding the catalogue of a locale's language, and the delegate functions
// through which the UI loads it. The six languages are matched by language
// code alone: script and country are ignored, and any other language fails,
// with no fallback.
#pragma once

#include "app_localizations.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <expected>

namespace quillet {

struct LookupError {
  QString message;
};

// "ar", "de", "en", "es", "fr", "sv", as language codes without script or country.
QStringList supportedLanguages();

std::expected<AppLocalizations, LookupError> lookupAppLocalizations(const QLocale& locale);

namespace appLocalizationsDelegate {

bool isSupported(const QLocale& locale);
// Complete when it returns: nothing is read or awaited.
std::expected<AppLocalizations, LookupError> load(const QLocale& locale);
// A rebuilt delegate never reloads the catalogue.
bool shouldReload();

}  // namespace appLocalizationsDelegate

}  // namespace quillet
