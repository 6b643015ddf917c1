// Answering every finding of an open document that waits for the user's
// word, as a user who accepts every suggestion (or declines every one) does:
// through the core's answer, one group of the same kind and spelling at a
// time. What the app's tests and the test programs take out of a document is
// then what a user could send.
#pragma once

#include "bridge/bridged_enums.h"

#include <QString>

#include <expected>

namespace quillet::app::testing {

// How many findings the answers took out of waiting, or what failed. A
// finding that a protection of an earlier answer now covers is refused by
// the core as such and stays waiting.
std::expected<quint32, QString> answerEveryWaitingFinding(quint32 session, FindingAnswer answer);

}  // namespace quillet::app::testing
