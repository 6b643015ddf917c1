// What the shell shows where a screen of its own is still to come: one
// small function that carries the key the real screen will carry and
// hands it the same actions, so that putting the real one in is a change of
// one call. It shows just enough for the road through the program to run:
// the way in to a document.
#pragma once

#include "app_localizations.h"

class QWidget;

namespace quillet::app {

class ShellState;
struct ShellActions;

// The workspace: adding a document (its progress line while one is opened),
// reading one back, the vault and the settings doors; key "workspace".
QWidget* workspaceStandIn(const AppLocalizations& sentences, ShellState& shell, const ShellActions& actions,
                          QWidget* parent);

}  // namespace quillet::app
