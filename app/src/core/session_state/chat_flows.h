// How the chat panel asks and copies: both put something out of the app, so
// both empty the clipboard first — after a refusal it holds nothing from
// before.
#pragma once

#include "bridge/task.h"

#include <QString>

#include <optional>

namespace quillet::app {
class Workbench;
}  // namespace quillet::app

namespace quillet::app::session_state {

// Empties the clipboard, then puts the chat's protected request on it.
Task<std::optional<QString>> copyTheChat(Workbench& workbench);

// Sets the question and asks the provider with it alone. A question of only
// blanks is refused before anything, the clipboard left alone.
Task<std::optional<QString>> theChatAsks(Workbench& workbench, QString provider, QString question);

// That the chat keeps nothing beyond its conversation, in the current
// language.
QString theChatKeepsNothing();

}  // namespace quillet::app::session_state
