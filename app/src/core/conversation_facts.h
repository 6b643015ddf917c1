// The line under a stored conversation's name: when it began, to the minute
// in the machine's local time with every field zero-padded so the rows of a
// list line up, and how many exchanges it holds, in the interface's language.
#pragma once

#include "app_localizations.h"

#include <QString>

#include <cstdint>

namespace quillet::app {

// "YYYY-MM-DD HH:MM" in local time; the year in full.
QString theTimeItBegan(std::uint64_t unixSeconds);

// `oneExchange` for exactly one, else `exchangesCount` with the count: the
// one place that words a conversation's exchanges.
QString exchangesInWords(const AppLocalizations& sentences, std::uint64_t exchanges);

// The two joined by " · ", the time isolated left to right.
QString conversationFacts(const AppLocalizations& sentences, std::uint64_t began, std::uint64_t exchanges);

}  // namespace quillet::app
