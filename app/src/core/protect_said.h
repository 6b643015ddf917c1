// What a protect press did, in a sentence of the catalogue: the token it
// gave, how many places or cells, or why nothing changed. The press itself
// is named ("The selection", "That cell", "That place") where the sentence
// says it cut into protected text.
#pragma once

#include "app_localizations.h"
#include "bridge/bridged_enums.h"
#include "bridge/bridged_types.h"
#include "core/protect_act.h"

#include <QString>

namespace quillet::app::messages {

// The sentence for the outcome of a protect press of that kind.
QString protectSaid(const AppLocalizations& sentences, const ProtectOutcome& outcome, ProtectAct act);

// The word for where a protection came from: "Rule", "Pack", "Vault", "You".
QString sourceName(const AppLocalizations& sentences, Source source);

QString theTokenIsAlreadyOurs(const AppLocalizations& sentences);

}  // namespace quillet::app::messages
