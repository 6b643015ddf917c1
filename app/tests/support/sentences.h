// What a test of the app's sentences needs: the built-in catalogue of a
// language or one of the test's own texts, and a user value as a sentence must hold it, between the two
// isolate marks, written out here rather than taken from the code under test.
#pragma once

#include "app_localizations.h"

#include <QByteArray>
#include <QString>

namespace quillet::app::testing {

// The built-in catalogue of that language code ("en", "ar", ...).
AppLocalizations catalogueOf(const QString& language);

// The built-in English catalogue, made once: widgets that keep the
// catalogue they were given may hold on to it for the whole test.
const AppLocalizations& english();

// A catalogue of `language` whose texts are those of `file`, written as the
// language files are; the keys it leaves out read as the built-in English.
AppLocalizations catalogueFrom(const QString& language, const QByteArray& file);

// U+2068, the value, U+2069.
QString isolated(const QString& value);

}  // namespace quillet::app::testing
