// The settings panel's privacy room: what the app does by itself (scanning a
// document the moment it arrives, how long a revealed value stays), beside
// two rules that are not settings.
#pragma once

#include "app_localizations.h"
#include "screens/settings/settings_room.h"

class QVBoxLayout;

namespace quillet::app {

class Ground;

class PrivacyRoom : public RoomView {
  Q_OBJECT

 public:
  PrivacyRoom(AppLocalizations sentences, Ground& ground, QWidget* parent = nullptr);

 protected:
  void build() override;

 private:
  AppLocalizations sentences_;
  Ground& ground_;
  QVBoxLayout* column_;
};

}  // namespace quillet::app
