// Documents opened on the real core as the shell opens them, for the tests of
// the state objects: the words that wait answered when a test needs none,
// the Workbench that reads what arrived, and an exchange in the open chat.
#pragma once

#include "core/session_state/workbench.h"

#include <QString>

#include <memory>

namespace quillet::app::testing {

// Protects every word of the document that waits for the user's word; false
// when a call failed or words still wait after many rounds.
bool answerEveryWaitingWord(quint32 session);

// A Workbench of the open document `session`, read with `pack`, that has
// read the scan that arrived with it; null when that failed.
std::unique_ptr<Workbench> aWorkbenchThatRead(quint32 session, const QString& pack);

// One exchange in the open chat: `question` alone, and "By Friday." pasted
// as its answer.
bool anExchange(quint32 session, const QString& question);

}  // namespace quillet::app::testing
