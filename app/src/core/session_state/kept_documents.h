// What became of a document kept in a conversation once it was sent: shown
// under each kept document in the settings panel. A chat continued after the
// document went out counts as its answer too.
#pragma once

#include "bridge/bridged_records.h"

#include <QList>
#include <QString>

#include <optional>

namespace quillet::app::session_state {

// Whether the kept document was sent to an AI and answered; absent when it
// was never sent. `turns` are the turns of its conversation.
std::optional<QString> theDoorsOfAKeptDocument(const KeptRow& kept, const QList<TurnRow>& turns);

}  // namespace quillet::app::session_state
