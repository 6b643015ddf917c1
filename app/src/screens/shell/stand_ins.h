// What the shell shows where a screen of its own is still to come: each is
// one small function that carries the key the real screen will carry and
// hands it the same actions, so that putting the real one in is a change of
// one call. They show just enough for the road through the program to run:
// the way in to a document, the vault's passphrase form, a closable panel.
#pragma once

#include "app_localizations.h"

#include <optional>

class QWidget;

namespace quillet::app {

class ShellState;
struct ShellActions;
enum class SettingsRoom;

// The workspace: adding a document (its progress line while one is opened),
// reading one back, the vault and the settings doors; key "workspace".
QWidget* workspaceStandIn(const AppLocalizations& sentences, ShellState& shell, const ShellActions& actions,
                          QWidget* parent);

// The vault screen: the vault's state and, once it is known, the passphrase
// form that creates or unlocks it; key "vault-screen".
QWidget* vaultStandIn(const AppLocalizations& sentences, ShellState& shell, const ShellActions& actions,
                      QWidget* parent);

// The settings panel at its room; key "settings-panel".
QWidget* settingsStandIn(const AppLocalizations& sentences, ShellState& shell, const ShellActions& actions,
                         std::optional<SettingsRoom> room, QWidget* parent);

}  // namespace quillet::app
