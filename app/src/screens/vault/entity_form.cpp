/*
 * Asks for a new identity's name, sort and place, and has the core create it. A click on a chip
 * writes kind_ or profile_ and then calls reread, which sets the chips and the create button from
 * the fields, so the fields hold the truth and the widgets follow. create sends the fields and
 * answers the dialog with the new number. When the core refuses, the sentence is shown and the
 * form can be sent again.
 */
#include "screens/vault/entity_form.h"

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

namespace quillet::app {

namespace {

constexpr EntityKind sorts[] = {EntityKind::client, EntityKind::person, EntityKind::company, EntityKind::project,
                                EntityKind::custom};

// The layout comes back through `flow` and belongs to the returned box, so the caller can fill one
// row and then reuse the same pointer for the next.
QWidget* chipRow(QWidget* parent, FlowLayout*& flow) {
  auto* box = new QWidget(parent);
  flow = new FlowLayout(box, 7, 7);
  flow->setContentsMargins(0, 0, 0, 0);
  return box;
}

}  // namespace

Pending<std::optional<quint32>> EntityForm::open(QWidget* over, const AppLocalizations& sentences,
                                                 const Ground& ground) {
  Overlay::Fit fit;
  fit.maxWidth = 480;
  return ask<quint32>(
      over, [&](Answering<quint32> answering) { return new EntityForm(sentences, ground, answering); }, fit);
}

EntityForm::EntityForm(AppLocalizations sentences, const Ground& ground, Answering<quint32> answering)
    : DialogCard(sentences, QStringLiteral("entity-form"), sentences.aNewIdentity()),
      sentences_(std::move(sentences)),
      answering_(std::move(answering)) {
  // The parameter has been moved into the member by now, so the texts must be read from
  // sentences_.
  const AppLocalizations& l = sentences_;
  QLabel* what = plainLabel(l.anIdentityIsHowAPersonThinks(), fontOfSize(13), QColor::fromRgba(Qc::body), this);
  what->setWordWrap(true);
  body()->addWidget(what);

  body()->addSpacing(6);
  body()->addWidget(new Eyebrow(l.nameField(), std::nullopt, this));
  name_ = boxedField(QStringLiteral("identity-name"), l.exampleClientNordstern(), l.nameField(), this);
  body()->addWidget(name_);
  connect(name_, &QLineEdit::textChanged, this, &EntityForm::reread);

  body()->addSpacing(6);
  body()->addWidget(new Eyebrow(l.sortField(), std::nullopt, this));
  FlowLayout* flow = nullptr;
  body()->addWidget(chipRow(this, flow));
  for (const EntityKind sort : sorts) {
    auto* pick = new Pick(QStringLiteral("identity-sort-%1").arg(static_cast<int>(sort)), entityKindLabel(l, sort));
    flow->addWidget(pick);
    kinds_.append({sort, pick});
    connect(pick, &QAbstractButton::clicked, this, [this, sort] {
      kind_ = sort;
      reread();
    });
  }

  body()->addSpacing(6);
  body()->addWidget(new Eyebrow(l.loadedIn(), std::nullopt, this));
  body()->addWidget(chipRow(this, flow));
  // The outer lambda borrows `flow` and runs just while the form is built. The click handler lives
  // as long as its chip and therefore keeps its own copy of the profile.
  const auto addPlace = [&](const std::optional<QString>& profile, const QString& label, const QString& key) {
    auto* pick = new Pick(key, label);
    flow->addWidget(pick);
    places_.append({profile, pick});
    connect(pick, &QAbstractButton::clicked, this, [this, profile] {
      profile_ = profile;
      reread();
    });
  };
  // No profile stands for everywhere. It equals the initial profile_, so this chip is the selected
  // one when the form opens.
  addPlace(std::nullopt, l.everywhere(), QStringLiteral("identity-everywhere"));
  if (ground.home()) {
    for (const ProfileRow& row : ground.home()->profiles()) {
      addPlace(row.id(), row.name(), QStringLiteral("identity-profile-") + row.id());
    }
  }

  auto* cancel = addAction(new QButton(QStringLiteral("cancel"), l.cancelForm()));
  connect(cancel, &QAbstractButton::clicked, this, [this] { answering_.dismiss(); });
  create_ = addAction(new QButton(QStringLiteral("create-it"), l.createIt()));
  create_->setFilled(true);
  connect(create_, &QAbstractButton::clicked, this, [this] { create().detach(); });
  setEnterPresses(create_);
  // Has to follow the building of name_ and create_, since reread uses both.
  reread();
  name_->setFocus();
}

void EntityForm::reread() {
  for (const auto& [sort, pick] : kinds_) pick->setSelected(sort == kind_);
  for (const auto& [profile, pick] : places_) pick->setSelected(profile == profile_);
  // Trimming is just for the test: "   " keeps the button off, while " Anna " turns it on and is
  // sent with its spaces.
  create_->setEnabled(!creating_ && !name_->text().trimmed().isEmpty());
}

Task<> EntityForm::create() {
  // A second press during the wait ends here, so one form doesn't ask for two identities at once.
  if (creating_) co_return;
  creating_ = true;
  reread();
  // The name goes as typed: what the person wrote is theirs to keep.
  const CallResult<quint32> made = co_await api::createEntity(kind_, name_->text(), profile_);
  // Cancel stays enabled during the wait, so the question may be closed by now and can't take an
  // answer.
  if (!answering_.isOpen()) co_return;
  // Lowered before the reread below, or a refused form would keep its create button disabled.
  creating_ = false;
  if (made) {
    answering_.give(*made);
    co_return;
  }
  setTrouble(sentenceOf(sentences_, "creating an identity", made.error()));
  reread();
}

}  // namespace quillet::app
