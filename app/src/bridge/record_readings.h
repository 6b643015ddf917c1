// What the app works out from the core's records rather than reads from one
// field: the seconds a reveal shows, and whether a kept entry was answered.
#pragma once

#include "bridge/bridged_records.h"

#include <QList>
#include <QtGlobal>

namespace quillet::app {

// The whole seconds shown for the milliseconds a reveal has left, rounded up:
// a reveal with 1 ms left still shows 1 s, one that has ended 0.
quint32 revealSecondsShown(quint32 remainingMillis);

// Whether the kept entry was sent and answered: a turn that refers to it by
// its label, or a turn of the same chat as one that does (chats above 0), has
// an answer.
bool keptEntryAnswered(const KeptRow& entry, const QList<TurnRow>& turns);

}  // namespace quillet::app
