// A stored date as the user reads it: the day a value was taught or a rule
// made, written in the language the interface speaks. The core keeps such
// dates as Unix seconds, with 0 for a date it never knew.
#pragma once

#include "app_localizations.h"

#include <QString>

#include <cstdint>

namespace quillet::app::a_date_in_words {

// The day, in local time, as "d MMM yyyy" in the catalogue's language with
// plain ASCII digits, as every number the catalogue writes; 0, or a moment
// no calendar holds, gives the catalogue's word for unknown.
QString theDayItWas(const AppLocalizations& sentences, std::uint64_t unixSeconds);

}  // namespace quillet::app::a_date_in_words
