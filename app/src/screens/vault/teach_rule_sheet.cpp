/*
 * Collects three things, a label, a kind and a place, and sends them to the core as one rule. The
 * label lives in its field, while kind_ and profile_ hold the chosen chips; each change runs
 * reread(), which marks the chips and decides whether Save is on. save() holds busy_ for the
 * length of the call, then closes the dialog on success or shows the trouble and frees the form
 * again.
 */
#include "screens/vault/teach_rule_sheet.h"

#include "bridge/api.h"
#include "core/kind_labels.h"
#include "core/messages.h"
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

namespace quillet::app {

Pending<std::optional<bool>> TeachRuleSheet::open(QWidget* over, const AppLocalizations& sentences,
                                                  const Ground& ground, std::optional<QString> proposed) {
  Overlay::Fit fit;
  fit.maxWidth = 480;
  return ask<bool>(
      over, [&](Answering<bool> answering) { return new TeachRuleSheet(sentences, ground, proposed, answering); },
      fit);
}

TeachRuleSheet::TeachRuleSheet(AppLocalizations sentences, const Ground& ground, std::optional<QString> proposed,
                               Answering<bool> answering)
    : DialogCard(sentences, QStringLiteral("teach-rule-sheet"), sentences.teachARuleHead()),
      sentences_(std::move(sentences)),
      answering_(std::move(answering)),
      profile_(std::move(proposed)) {
  const AppLocalizations& l = sentences_;
  QLabel* what = plainLabel(l.aRuleIsAWordAndWhatComesAfter(), fontOfSize(13), QColor::fromRgba(Qc::body), this);
  what->setWordWrap(true);
  body()->addWidget(what);

  body()->addSpacing(6);
  body()->addWidget(new Eyebrow(l.whenQuilletSees(), std::nullopt, this));
  label_ = boxedField(QStringLiteral("rule-label"), l.exampleMandantenkennung(), l.whenQuilletSees(), this);
  body()->addWidget(label_);
  connect(label_, &QLineEdit::textChanged, this, &TeachRuleSheet::reread);

  // Adds an empty chip row at the current end of the dialog and returns its layout, so each call
  // has to follow the caption it belongs under.
  const auto chipRow = [this] {
    auto* box = new QWidget(this);
    auto* flow = new FlowLayout(box, 7, 7);
    flow->setContentsMargins(0, 0, 0, 0);
    body()->addWidget(box);
    return flow;
  };
  body()->addSpacing(6);
  body()->addWidget(new Eyebrow(l.protectTheValueAfterItAs(), std::nullopt, this));
  FlowLayout* flow = chipRow();
  // Without a home there are no kind chips, and kind_ keeps the default from its declaration.
  if (ground.home()) {
    for (const KindRow& row : ground.home()->kinds()) {
      const QString key = QStringLiteral("rule-kind-%1").arg(static_cast<int>(row.kind()));
      auto* pick = new Pick(key, kindNameIn(l, row.kind()));
      flow->addWidget(pick);
      kinds_.append({row.kind(), pick});
      connect(pick, &QAbstractButton::clicked, this, [this, kind = row.kind()] {
        kind_ = kind;
        reread();
      });
    }
  }

  body()->addSpacing(6);
  body()->addWidget(new Eyebrow(l.whereField(), std::nullopt, this));
  flow = chipRow();
  // Reads flow by reference, which by now is the second row. The click handler copies the profile
  // instead, because the argument is gone by the time a click comes.
  const auto addPlace = [&](const std::optional<QString>& profile, const QString& label, const QString& key) {
    auto* pick = new Pick(key, label);
    flow->addWidget(pick);
    places_.append({profile, pick});
    connect(pick, &QAbstractButton::clicked, this, [this, profile] {
      profile_ = profile;
      reread();
    });
  };
  // An absent profile stands for every profile. This chip is added outside the test for a home, so
  // there is always one place to choose.
  addPlace(std::nullopt, l.everywhere(), QStringLiteral("rule-everywhere"));
  if (ground.home()) {
    for (const ProfileRow& row : ground.home()->profiles()) {
      addPlace(row.id(), l.profileNamedDash(messages::theirOwnWord(row.name())),
               QStringLiteral("rule-profile-") + row.id());
    }
  }

  auto* cancel = addAction(new QButton(QStringLiteral("cancel"), l.cancelForm()));
  // Gives false and does not dismiss, so the caller can tell Cancel from a dialog that was put
  // away.
  connect(cancel, &QAbstractButton::clicked, this, [this] { answering_.give(false); });
  save_ = addAction(new QButton(QStringLiteral("save-rule"), l.saveRule()));
  save_->setFilled(true);
  connect(save_, &QAbstractButton::clicked, this, [this] { save().detach(); });
  setEnterPresses(save_);
  reread();
  label_->setFocus();
}

// Optionals compare by presence first: with profile_ absent only the everywhere chip matches, with
// profile_ holding an id only the chip of that id does. Needs save_ and label_ to exist, hence the
// call at the end of the constructor.
void TeachRuleSheet::reread() {
  for (const auto& [kind, pick] : kinds_) pick->setSelected(kind == kind_);
  for (const auto& [profile, pick] : places_) pick->setSelected(profile == profile_);
  save_->setEnabled(!busy_ && !label_->text().trimmed().isEmpty());
}

Task<> TeachRuleSheet::save() {
  // Repeats the button's own conditions, so a call that comes in by another way cannot send a
  // blank label or start a second request.
  if (busy_ || label_->text().trimmed().isEmpty()) co_return;
  busy_ = true;
  setTrouble(std::nullopt);
  reread();
  // Trimming served only the test for blanks. Typing " Nr. " turns Save on and is sent with both
  // its spaces.
  const CallResult<quint32> taught = co_await api::teachLabelRule(label_->text(), kind_, profile_);
  // Once the dialog is closed the outcome is dropped here, before any widget is updated.
  if (!answering_.isOpen()) co_return;
  // Released before reread() below, which would otherwise leave Save off after a refusal.
  busy_ = false;
  if (taught) {
    answering_.give(true);
    co_return;
  }
  setTrouble(sentenceOf(sentences_, "teaching a rule", taught.error()));
  reread();
}

}  // namespace quillet::app
