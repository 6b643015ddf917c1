/*
 * Shows two settings as controls and two fixed rules as notes, all built anew from the home
 * snapshot. The controls keep nothing themselves: a change is announced by changeAsked and passed
 * to savePreferences() with the settings the room was built from. Without a snapshot only a
 * placeholder stands in the room.
 */
#include "screens/settings/privacy_room.h"

#include "core/palette.h"
#include "core/session_state/ground.h"
#include "core/text_style.h"
#include "screens/settings/room_column.h"
#include "screens/settings/settings_blocks.h"
#include "widgets/bits/plain_label.h"
#include "widgets/bits/trouble.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quillet::app {

namespace {

// A unit the panel writes the same in every language.
const QString seconds = QStringLiteral("seconds");

}  // namespace

PrivacyRoom::PrivacyRoom(AppLocalizations sentences, Ground& ground, QWidget* parent)
    : RoomView(parent), sentences_(std::move(sentences)), ground_(ground) {
  setObjectName(QStringLiteral("settings-privacy-room"));
  column_ = roomColumn(*this);
}

void PrivacyRoom::build() {
  clearRoomColumn(*column_);
  const std::optional<HomeSnapshot>& home = ground_.home();
  if (!home) {
    column_->addWidget(nothingReadYet());
    column_->addStretch(1);
    return;
  }
  // A copy, because the handlers below capture it and run after this method has returned.
  const Settings settings = home->settings();
  column_->addWidget(roomTitle(sentences_.roomPrivacy(), sentences_.privacyWhat()));
  // The strip comes before the controls, so the user reads that changes last for this run only
  // before making one.
  if (settings.thisRunOnly()) {
    auto* strip = new Trouble(sentences_, sentences_.noVaultSoThisRunOnly());
    strip->setObjectName(QStringLiteral("settings-this-run-only"));
    column_->addWidget(strip);
  }
  auto* scan = new SwitchCard(QStringLiteral("scan-on-arrival"), settings.scanOnImport(), sentences_.scanOnArrival(),
                              sentences_.scanOnArrivalWhat());
  // Names only the field that changed; switching off passes scanOnImport as false beside the
  // settings as read.
  connect(scan, &SwitchCard::changeAsked, this,
          [this, settings](bool value) { savePreferences(ground_, settings, {.scanOnImport = value}); });
  column_->addWidget(scan);
  column_->addWidget(fixedNote(sentences_.answerEverySuggestion(), sentences_.answerEverySuggestionWhat()));
  // The card is given the range 3 to 300 seconds, so five minutes is the longest stay it is told
  // to offer.
  auto* reveal = new NumberCard(QStringLiteral("reveal-seconds"),
                                {.value = settings.revealSeconds(),
                                 .title = sentences_.aRevealedValueStaysFor(),
                                 .unit = seconds,
                                 .explanation = sentences_.aRevealedValueStaysForWhat(),
                                 .minimum = 3,
                                 .maximum = 300});
  connect(reveal, &NumberCard::changeAsked, this,
          [this, settings](quint32 value) { savePreferences(ground_, settings, {.revealSeconds = value}); });
  column_->addWidget(reveal);
  column_->addWidget(fixedNote(sentences_.tokenRotation(), sentences_.tokenRotationWhat()));
  // The stretch takes the spare height, so the cards stay together at the top.
  column_->addStretch(1);
}

}  // namespace quillet::app
