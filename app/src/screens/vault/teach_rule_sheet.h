// The dialog that teaches a label rule: a word after which the value that
// follows is protected as a chosen kind, for every profile or one. The word
// goes exactly as typed; a label of blanks cannot be saved. Yes when a rule
// was taught, no on Cancel, none when put away.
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

class TeachRuleSheet : public DialogCard {
  Q_OBJECT

 public:
  // `proposed`: the profile the rule is for at first; absent for every one.
  static Pending<std::optional<bool>> open(QWidget* over, const AppLocalizations& sentences, const Ground& ground,
                                           std::optional<QString> proposed);

  TeachRuleSheet(AppLocalizations sentences, const Ground& ground, std::optional<QString> proposed,
                 Answering<bool> answering);

  bool isBusy() const { return busy_; }

 private:
  Task<> save();
  void reread();

  AppLocalizations sentences_;
  Answering<bool> answering_;
  Kind kind_ = Kind::customerNo;
  std::optional<QString> profile_;
  bool busy_ = false;
  QLineEdit* label_ = nullptr;
  QList<QPair<Kind, Pick*>> kinds_;
  QList<QPair<std::optional<QString>, Pick*>> places_;
  QButton* save_ = nullptr;
};

}  // namespace quillet::app
