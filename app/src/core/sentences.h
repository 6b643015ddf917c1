// Which language the interface speaks, and the catalogue every sentence of
// the UI is read from at the moment it is made. A language counts as spoken
// only when its catalogue was really translated: one that still reads as
// English in its first-run promises falls back to English. A sentence made
// and stored keeps the language it was made in.
#pragma once

#include "app_localizations.h"
#include "lookup_app_localizations.h"

#include <QLocale>
#include <QString>
#include <Qt>

#include <expected>
#include <functional>
#include <optional>

namespace quillet::app::sentences {

// The catalogue of the current UI language: English until the first
// theSentencesAreNow. UI thread only.
const AppLocalizations& current();

// Where the catalogues come from: the built-in ones, or a test's own texts.
using CatalogueLookup = std::function<std::expected<AppLocalizations, LookupError>(const QLocale&)>;
CatalogueLookup builtInCatalogues();

// Makes the catalogue of the locale's language the current one and returns
// it. The locale must be one of the six the catalogue speaks.
const AppLocalizations& theSentencesAreNow(const QLocale& locale,
                                           const CatalogueLookup& lookup = builtInCatalogues());

// Whether the interface is really translated into the language of that code:
// English always; one of the other five when at least one of its first-run
// promises differs from the English text.
bool theListIsWrittenIn(const QString& languageCode, const CatalogueLookup& lookup = builtInCatalogues());

// Whether the catalogue's first-run promises differ from English in at least
// one sentence.
bool readsTranslated(const AppLocalizations& catalogue);

// The locale of that code when theListIsWrittenIn says yes, else English.
QLocale theLocaleOf(const QString& languageCode, const CatalogueLookup& lookup = builtInCatalogues());

// The catalogue of theLocaleOf the code (English for none), leaving the
// current one alone: a file carries the sentences of its document's
// language.
AppLocalizations theSentencesAFileCarries(const std::optional<QString>& languageCode);

// Right to left when the language is written so, else left to right.
Qt::LayoutDirection theWayALanguageIsRead(const QString& languageCode);

// The subject of a translation correction from the current catalogue, with
// the code in upper case: "Translation (FR)".
QString theCorrectionSubject(const QString& languageCode);

}  // namespace quillet::app::sentences
