// The settings panel's sessions room. A session is a stored conversation
// with its own key in the vault: here the user begins one with a name and a
// language, sees every stored one (highest number first) with its date and
// exchanges, enters it, opens what it exchanged, renames or deletes it, and
// sees, renames and reopens the documents and chats kept in it. Every change
// goes through Ground; opening a kept entry and starting from zero are the
// shell's. A refused change says its sentence in the room.
#pragma once

#include "app_localizations.h"
#include "bridge/bridged_records.h"
#include "bridge/task.h"
#include "screens/settings/settings_room.h"

#include <QString>

#include <optional>

class QLineEdit;
class QVBoxLayout;

namespace quillet::app {

class Ground;

class SessionsRoom : public RoomView {
  Q_OBJECT

 public:
  // `openDocument`: the open document's session, when one is open.
  SessionsRoom(AppLocalizations sentences, Ground& ground, SettingsActions actions,
               std::optional<quint32> openDocument, QWidget* parent = nullptr);

  void setOpenDocument(std::optional<quint32> openDocument);

  bool isBusy() const { return busy_; }
  const std::optional<QString>& said() const { return said_; }

 protected:
  void build() override;

 private:
  QWidget* newSessionCard(const HomeSnapshot& home);
  QWidget* sessionRow(const ConversationRow& row, bool open);
  QWidget* keptEntry(quint32 conversation, const KeptRow& kept);

  Task<> begin();
  Task<> renameSession(ConversationRow row);
  Task<> forgetSession(ConversationRow row);
  Task<> renameKept(quint32 conversation, KeptRow kept);
  Task<> enter(quint32 conversation);
  Task<> openKept(quint32 conversation, quint32 entry, bool isChat);
  void goTo(const ConversationRow& row);
  // The sentence of a change that Ground refused, from its trouble.
  void keepWhatGroundSaid();

  AppLocalizations sentences_;
  Ground& ground_;
  SettingsActions actions_;
  std::optional<quint32> openDocument_;
  QVBoxLayout* column_;
  QString name_;
  std::optional<QString> pack_;
  bool busy_ = false;
  std::optional<QString> said_;
  std::optional<QString> trouble_;
};

// A conversation's creation time as the rows show it: "2026-12-15 09:05",
// in the local time zone, isolated left to right so that a right-to-left
// caption keeps the day before the hour.
QString whenItBegan(std::uint64_t seconds);

}  // namespace quillet::app
