// The walk through the words that wait for the user's answer: they are
// visited in reading order, the next after the one in hand wraps to the
// first, and the walk's place is found by finding id, since a finding's other
// fields change as the user answers.
#pragma once

#include "bridge/bridged_records.h"

#include <QList>

#include <optional>

namespace quillet::app::going_to_a_word {

// The findings that wait (suggested), by start, smallest first; findings of
// an equal start keep their order.
QList<Finding> theWaitingWordsInReadingOrder(const QList<Finding>& findings);

// The first waiting word that starts after the given finding (which need not
// wait itself), wrapping to the first; none when no word waits.
std::optional<Finding> theWaitingWordAfter(const QList<Finding>& findings, const Finding& from);

// How many words wait, and where the finding of the same id stands among
// them in reading order (-1 when none is given or it no longer waits), read
// off the findings without copying one: the acts bar asks on every change,
// and a long document has tens of thousands.
struct TheWalk {
  qsizetype waiting = 0;
  qsizetype at = -1;
  bool operator==(const TheWalk&) const = default;
};
TheWalk whereTheWalkIs(const QList<Finding>& findings, const std::optional<Finding>& at);

}  // namespace quillet::app::going_to_a_word
