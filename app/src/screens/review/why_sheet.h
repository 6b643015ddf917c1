// The sheet that says why one place of the document is protected: what it
// is, where the decision applies, who made it, when it was taught and under
// which token. From it the user takes the protection away here or in the
// whole session, forgets what the vault learned (for this profile or
// everywhere, after the forget sheet), or protects the same column of every
// held line. Every action that waits closes the sheet afterwards only while
// it is still shown; a refused forget keeps it open with its sentence.
#pragma once

#include "app_localizations.h"
#include "bridge/bridged_records.h"
#include "bridge/task.h"
#include "widgets/overlay/ask.h"
#include "widgets/overlay/dialog_card.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace quillet::app {

class QButton;
class Workbench;

namespace why_sheet {

QString removeHereLabel(const AppLocalizations& sentences);
QString removeInThisConversation(const AppLocalizations& sentences, quint32 places);
QString columnActLabel(const AppLocalizations& sentences, quint32 lines);

// The explanation's first line says so for a place a taught rule protects.
inline constexpr QStringView kTaughtARule = u"You taught Quillet this rule";

// Derived facts of one explanation.
bool isTaught(const Explanation& explanation);
bool isARule(const Explanation& explanation);
bool offersThisProfile(const Explanation& explanation);

}  // namespace why_sheet

// Protecting the same cell down the held lines, offered while lines are held.
struct ColumnOffer {
  quint32 lines = 0;
  std::function<Task<>()> act;
};

// What the sheet's buttons change in the document.
struct WhyActions {
  std::function<Task<>(Span)> unprotectHere;
  std::function<Task<>(Span)> unprotectEveryPlace;
  std::function<Task<>()> rescan;
};

class WhySheet : public DialogCard {
  Q_OBJECT

 public:
  WhySheet(AppLocalizations sentences, Explanation explanation, QString words, Span span, WhyActions actions,
           std::optional<ColumnOffer> columnOffer, Answering<bool> answering);

  bool spellingsUnfolded() const { return unfolded_; }
  void setSpellingsUnfolded(bool unfolded);

  // What the buttons run.
  Task<> removeHere();
  Task<> removeEveryPlace();
  Task<> protectTheColumn();
  Task<> forget(bool everywhere);

 private:
  bool stillShown() const { return answering_.isOpen(); }
  void close() const { answering_.give(true); }
  void addRows();
  void addSpellings();
  void addActions();
  void addNotes();

  AppLocalizations sentences_;
  Explanation explanation_;
  QString words_;
  Span span_;
  WhyActions actions_;
  std::optional<ColumnOffer> columnOffer_;
  Answering<bool> answering_;
  bool unfolded_ = false;
  QWidget* spellings_ = nullptr;
};

// Opens the sheet over the window `over` stands in, for an explanation read
// already. It closes with true after an action, false or none otherwise.
Pending<std::optional<bool>> showWhy(QWidget* over, const AppLocalizations& sentences, const Explanation& explanation,
                                     const QString& words, const Span& span, const WhyActions& actions,
                                     const std::optional<ColumnOffer>& columnOffer);

// The sheet for an explanation read already, with the Workbench's own
// actions and the column offer when there is one.
Pending<std::optional<bool>> showWhyOn(QWidget* over, const AppLocalizations& sentences, Workbench& workbench,
                                       const Explanation& explanation, const QString& words, const Span& span,
                                       const std::optional<ColumnOffer>& columnOffer);

// What the workspace calls for a marked word: asks the Workbench why the
// span is protected, then shows the sheet with the Workbench's own actions
// (and the column offer while lines are held). Nothing opens when the core
// cannot say; the Workbench keeps its sentence as the trouble.
Task<> askWhy(QWidget* over, AppLocalizations sentences, Workbench* workbench, Span span, QString words);

}  // namespace quillet::app
