/*
 * Builds the cards of the room from the home snapshot in ground_ and the model catalogue. build()
 * empties the column and fills it again: the manual card, then a card for each provider of the
 * snapshot, then the local card. The cards are thrown away at each build, but the connect forms
 * are not: forms_ keeps them by key, and formFor() hands a kept form its newer fact. For that, the
 * forms must leave the old cards before the column is cleared.
 */
#include "screens/settings/ai_room.h"

#include "core/palette.h"
#include "core/session_state/ground.h"
#include "core/text_style.h"
#include "screens/settings/connect_form.h"
#include "screens/settings/room_column.h"
#include "screens/settings/settings_blocks.h"
#include "widgets/bits/flow_layout.h"
#include "widgets/bits/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quillet::app {

AiRoom::AiRoom(AppLocalizations sentences, Ground& ground, QList<ModelDescriptor> catalogue, QWidget* parent)
    : RoomView(parent), sentences_(std::move(sentences)), ground_(ground), catalogue_(std::move(catalogue)) {
  setObjectName(QStringLiteral("settings-ai-room"));
  column_ = roomColumn(*this);
}

// Finds the kept form by key or makes one. The local form has a single key whichever provider it
// drives; a remote one has its provider's, so an id of "abc" gives "remote:abc". The prefix keeps
// a provider whose id is "local" apart from the local form.
ConnectForm* AiRoom::formFor(const ProviderFact& fact, bool local) {
  const QString key = local ? QStringLiteral("local") : QStringLiteral("remote:") + fact.id();
  // A key asked for the first time gets a null pointer here, and the reference lets the new form
  // below be stored in the map.
  QPointer<ConnectForm>& form = forms_[key];
  if (form && form->isLocal() == local) {
    form->setFact(fact);
  } else {
    form = new ConnectForm(sentences_, ground_, fact, local, this);
  }
  return form;
}

// Gathers the catalogue's models whose provider is this one, in catalogue order. Returns null when
// there are none, so the caller must check before adding it; otherwise the block has no parent
// until a layout takes it.
QWidget* AiRoom::theirModels(const ProviderFact& fact) const {
  QList<ModelDescriptor> theirs;
  for (const ModelDescriptor& model : catalogue_) {
    if (model.provider() == fact.id()) theirs << model;
  }
  if (theirs.isEmpty()) return nullptr;
  auto* block = new QWidget();
  block->setObjectName(QStringLiteral("models-of-") + fact.id());
  auto* column = new QVBoxLayout(block);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  column->addWidget(plainLabel(sentences_.models(), fontOfSize(11.5), QColor::fromRgba(Qc::caption)));
  auto* names = new QWidget();
  auto* flow = new FlowLayout(names, 10, 4);
  flow->setContentsMargins(0, 0, 0, 0);
  for (const ModelDescriptor& model : theirs) {
    // A model that can be asked now stands out.
    const bool usable = model.connected();
    flow->addWidget(plainLabel(model.name(), fontOfSize(12.5, usable ? QFont::Bold : QFont::Normal),
                               QColor::fromRgba(usable ? Qc::confirmation : Qc::body)));
  }
  column->addWidget(names);
  return block;
}

QWidget* AiRoom::providerCard(const ProviderFact& fact) {
  const std::optional<HomeSnapshot>& home = ground_.home();
  const bool locked = home && home->vaultState() == VaultState::locked;
  // The first condition that holds chooses the sentence. A connected provider never gets the one
  // about the locked vault, even while the vault is locked.
  const QString explanation = locked && !fact.connected() ? sentences_.theKeyIsBehindTheLockedVault()
                              : !fact.needsCredential()    ? sentences_.atThisAddressNoCredential()
                                                           : sentences_.directApiWhat();
  auto* card = new Card(QStringLiteral("provider-") + fact.id(), sentences_.directApi(), explanation);
  card->content()->addWidget(specRow(sentences_.protocol(), fact.protocol()));

  auto* status = new QHBoxLayout();
  status->setSpacing(8);
  status->addWidget(new Dot(fact.connected()), 0, Qt::AlignVCenter);
  QString words;
  switch (fact.credential()) {
    case CredentialState::encryptedInVault: words = sentences_.connectedKeySealed(); break;
    case CredentialState::sessionOnly: words = sentences_.connectedKeyThisRunOnly(); break;
    // A missing key does not mean disconnected: a provider that is connected without one is told
    // so, in bold like the other connected ones.
    case CredentialState::missing:
      words = fact.connected() ? sentences_.connectedNoKeyNeeded() : sentences_.notConnected();
      break;
  }
  QLabel* said = plainLabel(words, fontOfSize(13, fact.connected() ? QFont::Bold : QFont::Normal),
                            QColor::fromRgba(fact.connected() ? Qc::ink : Qc::caption));
  said->setObjectName(QStringLiteral("provider-status-") + fact.id());
  said->setWordWrap(true);
  status->addWidget(said, 1);
  card->content()->addLayout(status);
  if (QWidget* models = theirModels(fact)) card->content()->addWidget(models);
  card->content()->addWidget(formFor(fact, false));
  return card;
}

void AiRoom::build() {
  // The forms outlive the cards they stand in.
  for (const QPointer<ConnectForm>& form : std::as_const(forms_)) {
    // Clearing the column deletes the cards with everything inside them. A form left in its card
    // would go too, and what was typed with it.
    if (form) form->setParent(this);
  }
  clearRoomColumn(*column_);
  column_->addWidget(roomTitle(sentences_.roomAi(), sentences_.aiWhat()));
  auto* manual = new Card(QStringLiteral("manual-ai"), sentences_.manualAi(), sentences_.manualAiWhat());
  QLabel* always = plainLabel(sentences_.alwaysAvailableFirstDoor(), fontOfSize(12.5), QColor::fromRgba(Qc::caption));
  always->setWordWrap(true);
  manual->content()->addWidget(always);
  column_->addWidget(manual);

  const std::optional<HomeSnapshot>& home = ground_.home();
  // Without a snapshot the list is empty, so only the title and the manual card appear.
  const QList<ProviderFact> providers = home ? home->providers() : QList<ProviderFact>();
  for (const ProviderFact& fact : providers) column_->addWidget(providerCard(fact));
  // The local form drives the first provider, so there is no local card without one. That provider
  // then has two forms, its own remote one and the local one.
  if (!providers.isEmpty()) {
    const ProviderFact& first = providers.front();
    auto* local = new Card(QStringLiteral("local-ai"), sentences_.localAi(), sentences_.localAiWhat());
    local->content()->addWidget(specRow(sentences_.protocol(), first.protocol()));
    local->content()->addWidget(formFor(first, true));
    column_->addWidget(local);
  }
  column_->addStretch(1);
  // Giving a widget a new parent hides it, so the forms moved at the top must be shown again after
  // they have been put in their new cards.
  for (const QPointer<ConnectForm>& form : std::as_const(forms_)) {
    if (form) form->show();
  }
}

}  // namespace quillet::app
