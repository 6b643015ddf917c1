// The settings panel's vault room: the vault's state and where its file
// lies, when it locks itself, and where the providers' keys live.
#pragma once

#include "app_localizations.h"
#include "screens/settings/settings_room.h"

class QVBoxLayout;

namespace quillet::app {

class Ground;

class VaultRoom : public RoomView {
  Q_OBJECT

 public:
  VaultRoom(AppLocalizations sentences, Ground& ground, QWidget* parent = nullptr);

 protected:
  void build() override;

 private:
  QWidget* vaultCard() const;
  QWidget* credentialCard() const;

  AppLocalizations sentences_;
  Ground& ground_;
  QVBoxLayout* column_;
};

}  // namespace quillet::app
