// The settings panel in a window of its own, as the shell shows it, over a
// Ground that has read the core once; with the shell's actions counted, so
// that a test sees what the panel asked the shell to do.
#pragma once

#include "core/session_state/ground.h"
#include "screens/settings/settings_screen.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

namespace quillet::app::testing {

struct ShownPanel {
  struct Opened {
    quint32 conversation;
    quint32 entry;
    bool isChat;
    friend bool operator==(const Opened&, const Opened&) = default;
  };

  Ground ground;
  QWidget window;
  SettingsScreen* panel = nullptr;
  int closed = 0;
  int fromZero = 0;
  QList<Opened> opened;
  QList<quint32> wentTo;

  // Reads the core first unless `read` is false; then builds the panel and
  // waits for the models it asks for as it opens.
  bool open(std::optional<SettingsRoom> room = std::nullopt, std::optional<quint32> openDocument = std::nullopt,
            const QString& language = QStringLiteral("en"), bool read = true);
  // Reads the core again, as after a change made beside the panel.
  bool refresh();

  template <class T = QWidget>
  T* find(const QString& key) const {
    return panel ? panel->findChild<T*>(key) : nullptr;
  }
  // Whether the control stands in the panel and is shown.
  bool shows(const QString& key) const;
};

// The settings the core holds now, read directly.
std::optional<Settings> settingsNow();

}  // namespace quillet::app::testing
