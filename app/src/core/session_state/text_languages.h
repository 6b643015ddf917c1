// Which language pack a text is read with before the user says: the next
// text takes the open conversation's, or the app's when no conversation
// would be born for it; a file taken out carries its document's.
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

// The pack the open document is read with: a file taken out of it speaks
// its document's language, which a Pack choice for another document of the
// same conversation leaves as it was. Absent when the workbench has none.
std::optional<QString> theLanguageAFileCarries(const Workbench& workbench);

}  // namespace quillet::app::session_state
