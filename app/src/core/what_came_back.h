// What a document that came back carries, said in up to three sentences:
// whose names were put back, why some stayed tokens, and which names belong
// to sessions this vault does not hold. Session names stand in guillemets,
// isolated, so a right-to-left name keeps the sentence in its order.
#pragma once

#include "app_localizations.h"
#include "bridge/bridged_records.h"

#include <QString>

#include <optional>

namespace quillet::app::messages {

// Nothing for a document with no token in it, or with nothing to say.
std::optional<QString> whatCameBack(const AppLocalizations& sentences, const ReturnedDocument& document);

}  // namespace quillet::app::messages
