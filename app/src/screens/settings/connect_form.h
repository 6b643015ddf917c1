// The small form with which the user connects an AI provider: its address,
// the model to ask and, for a remote provider, the API key; it also forgets
// a kept key or disconnects the provider. It checks nothing itself: the core
// decides whether an address is acceptable, and its refusal comes back as a
// sentence in the form, with every field as typed. A key goes to the core as
// typed and is cleared from the field once the core took it.
//
// The local form, for a model server on this computer, drives the first
// provider of the list and never sends a key. Connecting it replaces that
// provider's whole entry, so while the provider holds a key the form asks
// first.
#pragma once

#include "app_localizations.h"
#include "bridge/bridged_enums.h"
#include "bridge/bridged_records.h"
#include "bridge/task.h"

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;

namespace quillet::app {

class Ground;
class QButton;
class Trouble;

class ConnectForm : public QWidget {
  Q_OBJECT

 public:
  // Where the local form points at first while no server on this computer
  // is connected: the usual address and model of one.
  static constexpr const char* localAddress = "http://127.0.0.1:11434";
  static constexpr const char* localModel = "llama3.2";

  ConnectForm(AppLocalizations sentences, Ground& ground, const ProviderFact& fact, bool local,
              QWidget* parent = nullptr);

  // A newer fact of the same provider: the captions and buttons follow it,
  // the typed texts stay.
  void setFact(const ProviderFact& fact);

  bool isLocal() const { return local_; }
  bool isConnecting() const { return connecting_; }
  const std::optional<QString>& trouble() const { return trouble_; }

 private:
  // The captions, the strip and the buttons from the fact and the state.
  void reread();
  Task<> connectNow();
  Task<> forgetNow();
  // Whether the local form may replace the entry it drives.
  Task<bool> mayReplaceTheEntry();

  AppLocalizations sentences_;
  Ground& ground_;
  ProviderFact fact_;
  bool local_;
  QLineEdit* address_;
  QLineEdit* model_;
  QLineEdit* key_ = nullptr;
  QLabel* keyCaption_ = nullptr;
  Trouble* troubleStrip_;
  QButton* go_;
  QButton* forget_;
  std::optional<QString> trouble_;
  bool connecting_ = false;
};

}  // namespace quillet::app
