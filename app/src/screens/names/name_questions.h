// The two questions the names box asks before it changes a list: which
// language the names are (for an import, or where to move a list), and how
// far the names of an imported list reach.
#pragma once

#include "app_localizations.h"
#include "bridge/bridged_enums.h"
#include "bridge/pending.h"

#include <QString>

#include <optional>

class QWidget;

namespace quillet::app {

class Ground;

// How far the names of an imported list reach.
enum class ListReach {
  offer,       // marked, and each waits for the user's word
  thisClient,  // protected for the client the document is read for
  everywhere,  // protected in every document
};

namespace name_review {

// What the import hands the core for the answer: none for an offer.
std::optional<Scope> scopeOf(ListReach reach);

// A language chosen from the list, starting at `chosen`; none when the user
// cancelled or put the question away.
Pending<std::optional<QString>> askForALanguage(QWidget* over, const AppLocalizations& sentences,
                                                const Ground& ground, const QString& chosen, const QString& title);

// Offer, protect everywhere, and, when a client is named, protect for it
// (then the first choice); none when put away.
Pending<std::optional<ListReach>> askHowFarAListReaches(QWidget* over, const AppLocalizations& sentences,
                                                        const std::optional<QString>& clientName);

}  // namespace name_review

}  // namespace quillet::app
