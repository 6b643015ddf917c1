// What a test of the app's sentences needs: the built-in catalogue of a
// language, and a user value as a sentence must hold it, between the two
// isolate marks, written out here rather than taken from the code under test.
#pragma once

#include "app_localizations.h"

#include <QString>

namespace quillet::app::testing {

// The built-in catalogue of that language code ("en", "ar", ...).
AppLocalizations catalogueOf(const QString& language);

// U+2068, the value, U+2069.
QString isolated(const QString& value);

}  // namespace quillet::app::testing
