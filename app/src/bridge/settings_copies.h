// The two ways the app changes its settings: a copy of the settings it read
// with some fields replaced, saved whole. The workspace changes its layout,
// the settings panel the user's preferences; neither copy says where the vault
// is, since that is the core's to report and never the app's to set.
#pragma once

#include "bridge/bridged_records.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace quillet::app {

// The workspace's layout; an absent field keeps its value.
struct LayoutChange {
  std::optional<quint32> originalPanePercent = std::nullopt;
  std::optional<bool> columnsInStep = std::nullopt;
  std::optional<bool> safeColumnOpen = std::nullopt;
  std::optional<bool> reviewPanelWide = std::nullopt;
};

// The settings panel's preferences; an absent field keeps its value.
struct PreferenceChange {
  std::optional<bool> scanOnImport = std::nullopt;
  std::optional<quint32> revealSeconds = std::nullopt;
  std::optional<quint32> autoLockMinutes = std::nullopt;
  std::optional<QString> packId = std::nullopt;
  std::optional<QString> language = std::nullopt;
  std::optional<bool> firstRunCompleted = std::nullopt;
};

// `settings` with the given fields replaced and `vaultLocation` absent:
// withLayout(home.settings(), {.columnsInStep = false}).
Settings withLayout(const Settings& settings, const LayoutChange& change);
Settings withPreferences(const Settings& settings, const PreferenceChange& change);

}  // namespace quillet::app
