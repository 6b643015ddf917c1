// What the shell lets its screens do: every way a screen opens a session,
// leaves a screen or asks for another one goes through these, so that only
// the shell ever creates, replaces or disposes the open document's state.
// The screens receive them as plain functions and never keep the shell.
#pragma once

#include "bridge/task.h"
#include "screens/settings/settings_room.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace quillet::app {

struct ShellActions {
  // The first-run screen: the chosen language; the vault screen follows
  // when `wantsVault`.
  std::function<void(QString language, bool wantsVault)> finishFirstRun;
  // The vault screen: back to where the user was.
  std::function<void()> leaveTheVault;
  // The workspace.
  std::function<void()> begin;
  std::function<void(QString question)> askWithNoDocument;
  std::function<void()> openTheVault;
  // Empty while no document with text is open.
  std::function<void()> removeTheDocument;
  // Opens the settings at the room (its default room when none), or closes
  // them when they are open.
  std::function<void(std::optional<SettingsRoom> room)> settings;
  std::function<void()> readBack;
  // The workspace and the settings panel.
  std::function<void()> fromZero;
  // The settings panel.
  std::function<void()> closeSettings;
  std::function<Task<std::optional<QString>>(quint32 conversation, quint32 entry, bool isChat)> openKept;
};

}  // namespace quillet::app
