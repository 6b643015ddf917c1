// The profile switcher: which client profile the open document is read
// with — "Everywhere" or one of the vault's profiles — with a profile made
// or renamed on the spot. It works on a private copy of the profiles, taken
// when it opens: a profile it made stands last and becomes the session's at
// once; one it renamed keeps its place.
#pragma once

#include "app_localizations.h"
#include "bridge/bridged_records.h"
#include "bridge/pending.h"
#include "bridge/task.h"
#include "widgets/overlay/ask.h"
#include "widgets/overlay/dialog_card.h"

#include <QPointer>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace quillet::app {

class Ground;
class Workbench;

// The profile form: a new profile for `session` when `row` is absent, else
// `row` renamed. Gives the row as the core now holds it, or none when the
// user put the form away.
using ProfileForms = std::function<Task<std::optional<ProfileRow>>(QWidget* over, std::optional<ProfileRow> row,
                                                                   std::optional<quint32> session)>;

class ProfileSwitcher : public DialogCard {
  Q_OBJECT

 public:
  ProfileSwitcher(AppLocalizations sentences, Workbench& workbench, Ground& ground, ProfileForms forms,
                  Answering<bool> answering);

  const QList<ProfileRow>& profiles() const { return profiles_; }

  Task<> switchTo(std::optional<QString> profile);
  Task<> create();
  Task<> rename(ProfileRow row);

 private:
  void reread();
  QWidget* row(bool active, std::optional<QString> switchTo, const QString& title, const QString& subtitle,
               std::optional<ProfileRow> renamed);

  AppLocalizations sentences_;
  QPointer<Workbench> workbench_;
  QPointer<Ground> ground_;
  ProfileForms forms_;
  Answering<bool> answering_;
  QList<ProfileRow> profiles_;
  QWidget* rows_ = nullptr;
  QVBoxLayout* rowColumn_ = nullptr;
};

// Opens the switcher over the window `over` stands in.
Pending<std::optional<bool>> showTheProfileSwitcher(QWidget* over, const AppLocalizations& sentences,
                                                    Workbench& workbench, Ground& ground, ProfileForms forms);

}  // namespace quillet::app
