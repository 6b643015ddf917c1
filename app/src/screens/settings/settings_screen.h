// The settings panel: a sheet 480 pixels wide that the shell lays at the end
// edge of the window while the settings are open. A head with the brand, the
// title, the core's version and the door that closes it; five room tabs; the
// chosen room under them, scrolling. It keeps no copy of the settings: every
// change saves the whole record through Ground, and the rooms follow what
// the refreshed home snapshot then says, each time Ground tells of a change.
#pragma once

#include "app_localizations.h"
#include "bridge/bridged_records.h"
#include "screens/settings/settings_room.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>

#include <optional>

class QLabel;
class QScrollArea;

namespace quillet::app {

class ElidingLabel;
class Ground;

class SettingsScreen : public QWidget {
  Q_OBJECT

 public:
  // `room`: the room to show first, Sessions when none. `openDocument`: the
  // open document's session, when one is open.
  SettingsScreen(AppLocalizations sentences, Ground& ground, SettingsActions actions,
                 std::optional<SettingsRoom> room = std::nullopt,
                 std::optional<quint32> openDocument = std::nullopt, QWidget* parent = nullptr);

  SettingsRoom room() const { return room_; }
  void showRoom(SettingsRoom room);
  // The models the core offers, read once when the panel opened.
  const QList<ModelDescriptor>& catalogue() const { return catalogue_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  // The panel lies over the window: the keys come into it when it opens,
  // and Tab goes round its own controls only.
  void showEvent(QShowEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  QWidget* buildHead();
  QWidget* buildTabs();
  void restyleTabs();
  void readTheCatalogue();
  // The head and the room again from what Ground now holds, keeping the
  // focus on the control it was on.
  void reread();
  RoomView* makeRoom(SettingsRoom room);

  AppLocalizations sentences_;
  Ground& ground_;
  SettingsActions actions_;
  std::optional<quint32> openDocument_;
  SettingsRoom room_;
  QList<ModelDescriptor> catalogue_;
  ElidingLabel* version_ = nullptr;
  QList<QAbstractButton*> tabs_;
  QScrollArea* scroll_ = nullptr;
  RoomView* shown_ = nullptr;
};

}  // namespace quillet::app
