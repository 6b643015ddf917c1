/*
 * Shows the profiles as rows, with one above them for working without a profile, and lets the user
 * switch, create or rename. The dialog works on its own copy of the profile list, and reread
 * builds the rows from that copy and the workbench's active profile. Each action is a detached
 * coroutine: it waits for a form or the workbench, stops if the dialog has been answered
 * meanwhile, then updates the copy and the rows. The workbench and ground are checked before use,
 * since they may go during a wait.
 */
#include "screens/top_bar/profile_switcher.h"

#include "core/palette.h"
#include "core/session_state/ground.h"
#include "core/session_state/workbench.h"
#include "core/text_style.h"
#include "widgets/bits/band_frame.h"
#include "widgets/bits/plain_label.h"
#include "widgets/bits/q_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <utility>

namespace quillet::app {

namespace {

constexpr QRgb paleOrange = 0xFFFBEFE3;

}  // namespace

// The base class is built before the members, so it reads sentences before the move takes its
// contents. From then on sentences_ is the one to use.
ProfileSwitcher::ProfileSwitcher(AppLocalizations sentences, Workbench& workbench, Ground& ground, ProfileForms forms,
                                 Answering<bool> answering)
    : DialogCard(sentences, QStringLiteral("profile-switcher"), sentences.profiles()),
      sentences_(std::move(sentences)),
      workbench_(&workbench),
      ground_(&ground),
      forms_(std::move(forms)),
      answering_(std::move(answering)) {
  // Read from the ground this once. Because reread does not fetch the list again, create and
  // rename must change profiles_ themselves for a row to show it. With no home the list starts
  // empty.
  if (ground.home()) profiles_ = ground.home()->profiles();
  QLabel* which = plainLabel(sentences_.chooseWhichClientDictionary(), fontOfSize(13), QColor::fromRgba(Qc::caption));
  which->setWordWrap(true);
  body()->addWidget(which);
  rows_ = new QWidget();
  rowColumn_ = new QVBoxLayout(rows_);
  rowColumn_->setContentsMargins(0, 0, 0, 0);
  rowColumn_->setSpacing(8);
  body()->addWidget(rows_);
  auto* create = new QButton(QStringLiteral("profile-create"), sentences_.createProfile());
  create->setGlyph(Glyph::plus);
  connect(create, &QAbstractButton::clicked, this, [this] { this->create().detach(); });
  auto* createRow = new QHBoxLayout();
  createRow->addWidget(create);
  createRow->addStretch(1);
  body()->addLayout(createRow);
  auto* done = addAction(new QButton(QStringLiteral("profile-done"), sentences_.done()));
  done->setFilled(true);
  connect(done, &QAbstractButton::clicked, this, [this] { answering_.give(true); });
  setEnterPresses(done);
  // Connected to changed, so the active row also follows a switch made elsewhere.
  connect(&workbench, &Workbench::changed, this, &ProfileSwitcher::reread);
  reread();
}

void ProfileSwitcher::reread() {
  if (!workbench_) return;
  // The rows are made again: their number and order follow the copy.
  while (QLayoutItem* item = rowColumn_->takeAt(0)) {
    if (QWidget* widget = item->widget()) widget->deleteLater();
    delete item;
  }
  // No active profile marks the first row. Otherwise a row is active when its id matches: with "b"
  // active among "a" and "b", the first row and "a" offer a switch and "b" does not.
  const std::optional<QString>& active = workbench_->profile();
  rowColumn_->addWidget(row(!active, std::nullopt, sentences_.everywhere(), sentences_.onlyIdentitiesForEveryProfile(),
                            std::nullopt));
  for (const ProfileRow& profile : profiles_) {
    rowColumn_->addWidget(row(active == profile.id(), profile.id(), profile.name(), profile.id(), profile));
  }
}

QWidget* ProfileSwitcher::row(bool active, std::optional<QString> switchTo, const QString& title,
                              const QString& subtitle, std::optional<ProfileRow> renamed) {
  // The id keeps the names apart: a profile "p1" gives "profile-row-p1", with "-rename" and
  // "-switch" added for its buttons, and the first row ends in "everywhere".
  const QString key = QStringLiteral("profile-row-") + switchTo.value_or(QStringLiteral("everywhere"));
  auto* box = new PanelBox(active ? Qc::panel(QColor::fromRgba(paleOrange), 9, QColor::fromRgba(Qc::edgeWarm))
                                  : Qc::panel(QColor::fromRgba(Qc::white), 9));
  box->setObjectName(key);
  auto* line = new QHBoxLayout(box);
  line->setContentsMargins(12, 9, 10, 9);
  line->setSpacing(9);
  auto* texts = new QVBoxLayout();
  texts->setSpacing(2);
  QLabel* name = plainLabel(title, fontOfSize(14, QFont::Bold), QColor::fromRgba(Qc::ink), box);
  name->setWordWrap(true);
  texts->addWidget(name);
  QLabel* under = plainLabel(subtitle, fontOfSize(12), QColor::fromRgba(Qc::caption), box);
  under->setWordWrap(true);
  texts->addWidget(under);
  line->addLayout(texts, 1);
  // The first row passes no profile here, so it has no rename button.
  if (renamed) {
    auto* rename = new QButton(key + QStringLiteral("-rename"), sentences_.renameIt2(), box);
    connect(rename, &QAbstractButton::clicked, this, [this, row = *renamed] { this->rename(row).detach(); });
    line->addWidget(rename, 0, Qt::AlignVCenter);
  }
  auto* go = new QButton(key + QStringLiteral("-switch"), active ? sentences_.profileActive() : sentences_.profileSwitch(),
                         box);
  go->setFilled(!active);
  // The active row's button only states that it is active; pressing it would switch to the same
  // profile.
  go->setEnabled(!active);
  connect(go, &QAbstractButton::clicked, this, [this, switchTo] { this->switchTo(switchTo).detach(); });
  line->addWidget(go, 0, Qt::AlignVCenter);
  return box;
}

// The profile is taken by value, as the row whose button started this can be deleted by a reread
// during the wait. A sentence that comes back is shown as the trouble, and an empty one clears
// what stood there.
Task<> ProfileSwitcher::switchTo(std::optional<QString> profile) {
  if (!workbench_) co_return;
  const std::optional<QString> sentence = co_await workbench_->switchProfile(profile);
  if (!answering_.isOpen()) co_return;
  setTrouble(sentence);
  reread();
}

// Goes in two steps: the new profile is listed as soon as the form gives it, and then made the
// active one. If the switch fails, the profile therefore stays in the list with the trouble shown
// above it.
Task<> ProfileSwitcher::create() {
  if (!forms_ || !workbench_) co_return;
  const std::optional<ProfileRow> made = co_await forms_(this, std::nullopt, workbench_->session());
  if (!answering_.isOpen() || !made) co_return;
  // Removing the same id first keeps one row for each profile; the new one goes to the end.
  profiles_.removeIf([&](const ProfileRow& row) { return row.id() == made->id(); });
  profiles_.append(*made);
  setTrouble(std::nullopt);
  reread();
  if (ground_) co_await ground_->refresh();
  // Checked again, as the workbench may have gone while the ground refreshed.
  if (!workbench_) co_return;
  const std::optional<QString> sentence = co_await workbench_->switchProfile(made->id());
  if (!answering_.isOpen()) co_return;
  setTrouble(sentence);
  reread();
}

// The form gets the present row to start from, and no session, unlike in create. Leaving the form
// without a result changes nothing.
Task<> ProfileSwitcher::rename(ProfileRow row) {
  if (!forms_) co_return;
  const std::optional<ProfileRow> renamed = co_await forms_(this, row, std::nullopt);
  if (!answering_.isOpen() || !renamed) co_return;
  // Replaced in place, so the renamed profile keeps its position among the rows.
  for (ProfileRow& kept : profiles_) {
    if (kept.id() == renamed->id()) kept = *renamed;
  }
  setTrouble(std::nullopt);
  reread();
  // The new name already shows by now. The ground and then the workbench are refreshed so that
  // they take it up too, and the rows are built once more afterwards.
  if (ground_) co_await ground_->refresh();
  if (workbench_) co_await workbench_->refresh();
  if (!answering_.isOpen()) co_return;
  setTrouble(std::nullopt);
  reread();
}

// The Done button answers true. Forms and answering are moved in, because the dialog keeps them
// for as long as it is open.
Pending<std::optional<bool>> showTheProfileSwitcher(QWidget* over, const AppLocalizations& sentences,
                                                    Workbench& workbench, Ground& ground, ProfileForms forms) {
  return ask<bool>(
      over,
      [&](Answering<bool> answering) {
        return new ProfileSwitcher(sentences, workbench, ground, std::move(forms), std::move(answering));
      },
      Overlay::Fit{.maxWidth = 520});
}

}  // namespace quillet::app
