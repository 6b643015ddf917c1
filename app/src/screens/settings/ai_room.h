// The settings panel's AI room: the three ways of asking a model, and for
// every provider whether it is connected, where its key lives, the models
// the core offers for it and the form that connects it; then the form for a
// model server on this computer. It changes nothing itself: the forms do.
#pragma once

#include "app_localizations.h"
#include "bridge/bridged_records.h"
#include "screens/settings/settings_room.h"

#include <QList>
#include <QMap>
#include <QPointer>

class QVBoxLayout;

namespace quillet::app {

class ConnectForm;
class Ground;

class AiRoom : public RoomView {
  Q_OBJECT

 public:
  // `catalogue`: the models the panel read when it opened; empty when it
  // could not.
  AiRoom(AppLocalizations sentences, Ground& ground, QList<ModelDescriptor> catalogue, QWidget* parent = nullptr);

  // The models read once the room stood: it reads them at its next reread,
  // its forms with what was typed in them kept.
  void setCatalogue(QList<ModelDescriptor> catalogue) { catalogue_ = std::move(catalogue); }

 protected:
  void build() override;

 private:
  QWidget* providerCard(const ProviderFact& fact);
  QWidget* theirModels(const ProviderFact& fact) const;
  // The provider's form, kept across rebuilds so that what was typed stays.
  ConnectForm* formFor(const ProviderFact& fact, bool local);

  AppLocalizations sentences_;
  Ground& ground_;
  QList<ModelDescriptor> catalogue_;
  QVBoxLayout* column_;
  QMap<QString, QPointer<ConnectForm>> forms_;
};

}  // namespace quillet::app
