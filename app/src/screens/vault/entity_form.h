// The dialog that creates an identity: its name as typed, its sort, and the
// profile it is loaded in or everywhere. It closes with the new identity's
// number; a refusal of the core stays in the form with everything kept.
#pragma once

#include "app_localizations.h"
#include "bridge/bridged_enums.h"
#include "bridge/pending.h"
#include "bridge/task.h"
#include "widgets/overlay/ask.h"
#include "widgets/overlay/dialog_card.h"

#include <QList>
#include <QString>

#include <optional>

class QLineEdit;

namespace quillet::app {

class Ground;
class Pick;
class QButton;

class EntityForm : public DialogCard {
  Q_OBJECT

 public:
  static Pending<std::optional<quint32>> open(QWidget* over, const AppLocalizations& sentences, const Ground& ground);

  EntityForm(AppLocalizations sentences, const Ground& ground, Answering<quint32> answering);

  bool isCreating() const { return creating_; }

 private:
  Task<> create();
  void reread();

  AppLocalizations sentences_;
  Answering<quint32> answering_;
  EntityKind kind_ = EntityKind::client;
  std::optional<QString> profile_;
  bool creating_ = false;
  QLineEdit* name_ = nullptr;
  QList<QPair<EntityKind, Pick*>> kinds_;
  QList<QPair<std::optional<QString>, Pick*>> places_;
  QButton* create_ = nullptr;
};

}  // namespace quillet::app
