// The dialog that adds a value to an identity or edits one: its text, what
// it is, and how it is treated. An edited value is first read from the
// vault in the clear; it is shown only in this form's field, is wiped from
// it when the form closes, and goes nowhere else. Save sends the text
// exactly as typed and closes with yes; a refusal of the core stays in the
// form with everything kept.
#pragma once

#include "app_localizations.h"
#include "bridge/bridged_enums.h"
#include "bridge/bridged_records.h"
#include "bridge/pending.h"
#include "bridge/task.h"
#include "widgets/overlay/ask.h"
#include "widgets/overlay/dialog_card.h"

#include <QList>

#include <optional>

class QLineEdit;

namespace quillet::app {

class Pick;
class PolicyRow;
class QButton;

class ValueForm : public DialogCard {
  Q_OBJECT

 public:
  // Opens the form over `over`'s window: yes after a save, none otherwise.
  static Pending<std::optional<bool>> open(QWidget* over, const AppLocalizations& sentences, quint32 identity,
                                           std::optional<ValueRow> edited);

  ValueForm(AppLocalizations sentences, quint32 identity, std::optional<ValueRow> edited, Answering<bool> answering);
  ~ValueForm() override;

  bool isLoading() const { return loading_; }
  bool isSaving() const { return saving_; }
  Kind kind() const { return kind_; }
  Policy policy() const { return policy_; }

 private:
  Task<> fill(ValueRow row);
  Task<> save();
  void reread();
  void wipeTheField();

  AppLocalizations sentences_;
  quint32 identity_;
  std::optional<ValueRow> edited_;
  Answering<bool> answering_;
  Kind kind_ = Kind::person;
  Policy policy_ = Policy::always;
  bool loading_ = false;
  bool saving_ = false;
  // The core was asked for the value in the clear.
  bool readTheValue_ = false;
  QLineEdit* field_ = nullptr;
  QList<QPair<Kind, Pick*>> kinds_;
  QList<QPair<Policy, PolicyRow*>> policies_;
  QButton* save_ = nullptr;
};

}  // namespace quillet::app
