// Which language pack a text is read with before the user says: the next
// text takes the open conversation's, or the app's when no conversation
// would be born for it; a file taken out carries its conversation's.
#pragma once

#include "bridge/bridged_records.h"
#include "bridge/task.h"

#include <QString>

#include <optional>

namespace quillet::app {
class Ground;
class Workbench;
}  // namespace quillet::app

namespace quillet::app::session_state {

// The open conversation's pack (which may be absent); absent when a
// conversation would be born, for the user to choose; else the app's.
std::optional<QString> packForTheNextText(const Ground& ground);

// The Pack choice: the open document is read with `pack` (switchPack),
// which the core keeps as its conversation's pack too. The ground reads that
// row again as soon as the core has answered the switch, before the rescan
// that follows, and a text opened meanwhile waits for that reading
// (Ground::packChoicesRead): the next text is read with the pack chosen.
// Absent, or the switch's sentence.
Task<std::optional<QString>> choosePack(Workbench& workbench, Ground& ground, QString pack);

// The pack of the settings, or "de" before any were read.
QString appLanguage(const Ground& ground);

// The pack of the conversation the payload was built in; absent when it was
// built in none, or the conversation is unknown or has no pack.
std::optional<QString> theLanguageAFileCarries(const Ground& ground, const std::optional<PayloadSession>& session);

}  // namespace quillet::app::session_state
