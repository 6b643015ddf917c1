/*
 * Builds the dialog in one pass and then keeps all its state in members that reread() copies onto
 * the widgets: a chip click changes the language set, a keystroke changes the name, and both end
 * in reread(). Saving runs as a detached coroutine that freezes the button, hands the trimmed name
 * and sorted languages to the create or the rename steps, and either answers with the resulting
 * row or shows the trouble and lets the user try again.
 */
#include "screens/vault/profile_form.h"

#include "bridge/api.h"
#include "core/palette.h"
#include "core/session_state/ground.h"
#include "core/text_style.h"
#include "screens/vault/vault_bits.h"
#include "widgets/bits/eyebrow.h"
#include "widgets/bits/flow_layout.h"
#include "widgets/bits/plain_label.h"
#include "widgets/bits/q_button.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace quillet::app {

Pending<std::optional<ProfileRow>> ProfileForm::open(QWidget* over, const AppLocalizations& sentences,
                                                     std::optional<ProfileRow> renamed, const Ground& ground,
                                                     std::optional<quint32> session) {
  Overlay::Fit fit;
  fit.maxWidth = 440;
  return ask<ProfileRow>(
      over,
      [&](Answering<ProfileRow> answering) { return new ProfileForm(sentences, renamed, ground, session, answering); },
      fit);
}

ProfileForm::ProfileForm(AppLocalizations sentences, std::optional<ProfileRow> renamed, const Ground& ground,
                         std::optional<quint32> session, Answering<ProfileRow> answering)
    : DialogCard(sentences, QStringLiteral("profile-form"),
                 renamed ? sentences.renameProfile() : sentences.aNewProfile()),
      sentences_(std::move(sentences)),
      renamed_(std::move(renamed)),
      session_(session),
      answering_(std::move(answering)) {
  const AppLocalizations& l = sentences_;
  QLabel* what = plainLabel(renamed_ ? l.theProfileIdStaysTheSame() : l.oneDictionaryPerClient(), fontOfSize(13),
                            QColor::fromRgba(Qc::body), this);
  what->setWordWrap(true);
  body()->addWidget(what);

  body()->addSpacing(6);
  name_ = boxedField(QStringLiteral("profile-name"), l.exampleClientNordstern(), l.nameField(), this);
  // The old name goes in before textChanged is connected: reread() uses save_, which is still null
  // at this point.
  if (renamed_) name_->setText(renamed_->name());
  body()->addWidget(name_);
  connect(name_, &QLineEdit::textChanged, this, &ProfileForm::reread);
  if (renamed_) {
    // Seeded from the profile and not from the packs, so a language without a chip below stays in
    // the set and is sent along on save.
    for (const QString& id : renamed_->languages()) languages_.insert(id);
  }

  body()->addSpacing(6);
  body()->addWidget(new Eyebrow(l.languagesUsedInDocuments(), std::nullopt, this));
  QLabel* note = plainLabel(l.moreThanOneMayBeOn(), fontOfSize(12), QColor::fromRgba(Qc::caption), this);
  note->setWordWrap(true);
  body()->addWidget(note);
  auto* packsBox = new QWidget(this);
  auto* flow = new FlowLayout(packsBox, 7, 7);
  flow->setContentsMargins(0, 0, 0, 0);
  if (ground.home()) {
    for (const PackRow& pack : ground.home()->packs()) {
      auto* pick = new Pick(QStringLiteral("profile-pack-") + pack.id(), pack.name(), packsBox);
      flow->addWidget(pick);
      packs_.append({pack.id(), pick});
      connect(pick, &QAbstractButton::clicked, this, [this, id = pack.id()] {
        // A toggle: remove() answers false when the id was not in the set, and only then is it
        // inserted. With {de}, a click on de leaves {}, the next one gives {de} again.
        if (!languages_.remove(id)) languages_.insert(id);
        reread();
      });
    }
  }
  body()->addWidget(packsBox);

  auto* cancel = addAction(new QButton(QStringLiteral("cancel"), l.cancelForm()));
  connect(cancel, &QAbstractButton::clicked, this, [this] { answering_.dismiss(); });
  save_ = addAction(new QButton(renamed_ ? QStringLiteral("rename-it") : QStringLiteral("create-it"),
                                renamed_ ? l.renameIt2() : l.createIt()));
  save_->setFilled(true);
  connect(save_, &QAbstractButton::clicked, this, [this] { save().detach(); });
  setEnterPresses(save_);
  // The first run has to wait until name_, packs_ and save_ all exist; it selects the seeded chips
  // and sets the button's first state.
  reread();
  name_->setFocus();
}

// A name of blanks such as "   " trims to nothing and keeps the button off, as does a save under
// way.
void ProfileForm::reread() {
  for (const auto& [id, pick] : packs_) pick->setSelected(languages_.contains(id));
  save_->setEnabled(!saving_ && !name_->text().trimmed().isEmpty());
}

Task<> ProfileForm::save() {
  if (saving_) co_return;
  saving_ = true;
  setTrouble(std::nullopt);
  // Run right after saving_ is set, so the button is off before the coroutine first suspends.
  reread();
  const QString name = name_->text().trimmed();
  QStringList languages(languages_.cbegin(), languages_.cend());
  // A QSet has no stable order, so the list is sorted to send the same choice in the same order
  // each time.
  std::sort(languages.begin(), languages.end());
  Task<CallResult<ProfileRow>> step = renamed_ ? renameIt(name, languages) : createIt(name, languages);
  const CallResult<ProfileRow> row = co_await step;
  // When the dialog was closed during the call there is nobody to answer, so neither the result
  // nor a trouble is put anywhere.
  if (!answering_.isOpen()) co_return;
  saving_ = false;
  if (row) {
    answering_.give(*row);
    co_return;
  }
  setTrouble(sentenceOf(sentences_, "saving a profile", row.error()));
  reread();
}

// Two calls at most: make the profile, then set its languages. created_ is filled between them, so
// a failure of the second leaves the id for the next try.
Task<CallResult<ProfileRow>> ProfileForm::createIt(QString name, QStringList languages) {
  if (!created_) {
    const CallResult<QString> made = co_await api::createProfile(name, session_);
    if (!made) co_return std::unexpected(made.error());
    created_ = *made;
  }
  // A profile an earlier try created is not made again: only its languages
  // are left to set.
  const QString id = *created_;
  if (!languages.isEmpty()) {
    const CallResult<ProfileRow> set = co_await api::setProfileLanguages(id, languages);
    co_return set;
  }
  // Without languages no call has returned a row, so the list is read and searched by id; if the
  // id is not listed, a row is built from what is known here.
  const CallResult<QList<ProfileRow>> all = co_await api::profiles();
  if (!all) co_return std::unexpected(all.error());
  const auto listed = std::find_if(all->cbegin(), all->cend(), [&](const ProfileRow& row) { return row.id() == id; });
  if (listed != all->cend()) co_return *listed;
  co_return ProfileRow(id, name, {});
}

// The name goes first, and a refusal there returns before the languages are touched.
Task<CallResult<ProfileRow>> ProfileForm::renameIt(QString name, QStringList languages) {
  const CallResult<void> renamed = co_await api::renameProfile(renamed_->id(), name);
  if (!renamed) co_return std::unexpected(renamed.error());
  // No language chosen leaves the profile's languages as they were.
  if (languages.isEmpty()) co_return ProfileRow(renamed_->id(), name, renamed_->languages());
  const CallResult<ProfileRow> set = co_await api::setProfileLanguages(renamed_->id(), languages);
  co_return set;
}

}  // namespace quillet::app
