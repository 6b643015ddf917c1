// The words that wait for the user's word: the findings the core only
// suggested. The review walks them in the order the core lists them; a
// refusal that names waiting words points at the one that comes first in
// the text.
#pragma once

#include "bridge/bridged_records.h"

#include <QList>

#include <optional>

namespace quillet::app::session_state {

// Whether the finding waits: the core only suggested it.
bool waits(const Finding& finding);

// The suggested findings, in the order given.
QList<Finding> waitingWords(const QList<Finding>& findings);

// The suggested finding that starts first in the text; on equal starts the
// earlier in the list; none when nothing waits.
std::optional<Finding> theFirstWaitingWord(const QList<Finding>& findings);

}  // namespace quillet::app::session_state
