/*
 * Fills the vault room of the settings with cards read from the Ground's current home snapshot.
 * The constructor only makes the empty column; build() empties it and lays the cards again from
 * top to bottom, so running it twice leaves one set. vaultCard() and credentialCard() make fresh
 * widgets on each call and keep nothing, leaving the column to take them over. Without a snapshot
 * the vault reads as absent, the auto-lock card is left out and the credential card says there are
 * none.
 */
#include "screens/settings/vault_room.h"

#include "core/messages.h"
#include "core/palette.h"
#include "core/session_state/ground.h"
#include "core/text_style.h"
#include "screens/settings/room_column.h"
#include "screens/settings/settings_blocks.h"
#include "widgets/bits/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quillet::app {

VaultRoom::VaultRoom(AppLocalizations sentences, Ground& ground, QWidget* parent)
    : RoomView(parent), sentences_(std::move(sentences)), ground_(ground) {
  setObjectName(QStringLiteral("settings-vault-room"));
  column_ = roomColumn(*this);
}

QWidget* VaultRoom::vaultCard() const {
  const std::optional<HomeSnapshot>& home = ground_.home();
  // No snapshot counts as absent, so the card has a state to tell either way. It also means that
  // unlocked implies a snapshot, on which the home->identities() call below relies.
  const VaultState state = home ? home->vaultState() : VaultState::absent;
  const bool unlocked = state == VaultState::unlocked;
  const bool locked = state == VaultState::locked;
  auto* card = new Card(QStringLiteral("settings-q-vault"), sentences_.qVault(),
                        unlocked ? sentences_.vaultOpenWhat()
                        : locked ? sentences_.vaultLockedWhat()
                                 : sentences_.vaultAbsentWhat());
  auto* status = new QHBoxLayout();
  status->setSpacing(8);
  status->addWidget(new Dot(unlocked), 0, Qt::AlignVCenter);
  const QString said = unlocked ? sentences_.unlockedWithIdentities(home->identities())
                       : locked ? sentences_.vaultIsLocked()
                                : sentences_.vaultIsNone();
  QLabel* words = plainLabel(said, fontOfSize(13, unlocked ? QFont::Bold : QFont::Normal),
                             QColor::fromRgba(unlocked ? Qc::ink : Qc::secondary));
  words->setObjectName(QStringLiteral("settings-vault-state"));
  status->addWidget(words, 1);
  card->content()->addLayout(status);
  // The location is told whenever the settings name one, even with no vault there: the label then
  // says where one would be.
  if (home && home->settings().vaultLocation()) {
    const bool thereIsOne = state != VaultState::absent;
    QWidget* where = specRow(thereIsOne ? sentences_.yourVaultIsIn() : sentences_.aVaultHereWouldBeIn(),
                             *home->settings().vaultLocation());
    where->setObjectName(QStringLiteral("settings-vault-location"));
    card->content()->addWidget(where);
  }
  return card;
}

QWidget* VaultRoom::credentialCard() const {
  auto* card = new Card(QStringLiteral("settings-credential-homes"), sentences_.encryptedLocalCredentialStorage(),
                        sentences_.credentialHomesWhat());
  const std::optional<HomeSnapshot>& home = ground_.home();
  QStringList lines;
  for (const ProviderFact& fact : home ? home->providers() : QList<ProviderFact>()) {
    // A provider with no credential gets no line, so a list of such providers alone ends in the
    // same sentence as an empty list.
    if (fact.credential() == CredentialState::missing) continue;
    // One line per provider, the protocol and the place parted by a middle dot. Missing is already
    // skipped, so whatever isn't encrypted in the vault is told as held in memory.
    lines << messages::asTheyWroteIt(fact.protocol()) + QStringLiteral(" \u00b7 ") +
                 (fact.credential() == CredentialState::encryptedInVault ? sentences_.credentialSealedInTheVault()
                                                                         : sentences_.credentialInMemory());
  }
  if (lines.isEmpty()) {
    QLabel* none = plainLabel(sentences_.noProviderHoldsACredential(), fontOfSize(12.5), QColor::fromRgba(Qc::caption));
    none->setObjectName(QStringLiteral("credential-none"));
    card->content()->addWidget(none);
  }
  for (const QString& line : lines) {
    QLabel* label = plainLabel(line, fontOfSize(12.5), QColor::fromRgba(Qc::ink));
    label->setObjectName(QStringLiteral("credential-line"));
    label->setWordWrap(true);
    card->content()->addWidget(label);
  }
  return card;
}

void VaultRoom::build() {
  clearRoomColumn(*column_);
  column_->addWidget(roomTitle(sentences_.roomVaultAndSecurity(), sentences_.vaultAndSecurityWhat()));
  column_->addWidget(vaultCard());
  column_->addWidget(fixedNote(sentences_.qPdfReadBack(), sentences_.qPdfWhat()));
  if (const std::optional<HomeSnapshot>& home = ground_.home()) {
    // Copied, since the lambda below outlives this call: a change is saved against the settings as
    // they stood when the room was built, with only the minutes given anew.
    const Settings settings = home->settings();
    auto* lock = new NumberCard(QStringLiteral("auto-lock-minutes"),
                                {.value = settings.autoLockMinutes(),
                                 .title = sentences_.lockTheVaultAfter(),
                                 .unit = sentences_.minutesUnusedZeroIsNever(),
                                 .explanation = sentences_.lockTheVaultAfterWhat(),
                                 .minimum = 0,
                                 .maximum = 240});
    connect(lock, &NumberCard::changeAsked, this,
            [this, settings](quint32 value) { savePreferences(ground_, settings, {.autoLockMinutes = value}); });
    column_->addWidget(lock);
  }
  column_->addWidget(credentialCard());
  column_->addWidget(new Card(QStringLiteral("settings-device-bound"), sentences_.deviceBoundProtection(),
                              sentences_.deviceBoundWhat()));
  // Takes the height left over, so that the cards keep to the top.
  column_->addStretch(1);
}

}  // namespace quillet::app
