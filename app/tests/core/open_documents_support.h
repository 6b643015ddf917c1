// Documents opened on the real core as the shell opens them, for the tests of
// the state objects: the words that wait answered when a test needs none,
// the Workbench that reads what arrived, a document read whole, and an
// exchange in the open chat.
#pragma once

#include "core/session_state/workbench.h"

#include <QString>

#include <memory>
#include <optional>

namespace quillet::app::testing {

// Protects every word of the document that waits for the user's word; false
// when a call failed or words still wait after many rounds.
bool answerEveryWaitingWord(quint32 session);

// A Workbench of the open document `session`, read with `pack`, that has
// read the scan that arrived with it; null when that failed.
std::unique_ptr<Workbench> aWorkbenchThatRead(quint32 session, const QString& pack);

// A document of `text` (none when empty) read with `pack` in a session of its
// own, named "bill.txt": kept in a conversation "Rent" of a vault newly made
// with `vaultPassphrase` when one is given, every word that waits answered
// when `answerWhatWaits`, and read by a Workbench. Null when a step failed.
std::unique_ptr<Workbench> aDocumentRead(const QString& text, const QString& pack, bool answerWhatWaits,
                                         const std::optional<QString>& vaultPassphrase = std::nullopt);

// One exchange in the open chat: `question` alone, and "By Friday." pasted
// as its answer.
bool anExchange(quint32 session, const QString& question);

}  // namespace quillet::app::testing
