/*
 * Fills the room from the home snapshot: the language picks with their notes, the guide, the
 * support address and the card of the user's rules. A picked language is not kept here but handed
 * to savePreferences(), and the picks show what the snapshot says at the next build. The only
 * state of the room's own is couldNotOpen_, which openTheGuide() sets and guideCard() turns into a
 * strip. Whether a language is translated, and which language the guide is in, are both asked of
 * catalogues_.
 */
#include "screens/settings/language_room.h"

#include "core/messages.h"
#include "core/palette.h"
#include "core/sentences.h"
#include "core/session_state/ground.h"
#include "core/text_style.h"
#include "core/the_system_browser.h"
#include "screens/settings/room_column.h"
#include "screens/settings/settings_blocks.h"
#include "support_address.h"
#include "widgets/bits/painted_text.h"
#include "widgets/bits/flow_layout.h"
#include "widgets/bits/plain_label.h"
#include "widgets/bits/q_button.h"
#include "widgets/bits/trouble.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace quillet::app {

namespace {

QLabel* note(const QString& key, const QString& text) {
  QLabel* label = plainLabel(text, fontOfSize(12), QColor::fromRgba(Qc::body));
  label->setObjectName(key);
  label->setWordWrap(true);
  return label;
}

// The white box the support address stands in.
class AddressBox : public QWidget {
 public:
  AddressBox() { setObjectName(QStringLiteral("settings-write-to-us")); }

 protected:
  // The half pixel taken off each side puts the outline on pixel centres, where a line one pixel
  // wide stays sharp. A box of 200 by 60 is painted from 0.5 to 199.5 across and from 0.5 to 59.5
  // down.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    Qc::panel(QColor::fromRgba(Qc::white), 8).paint(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
  }
};

}  // namespace

// The code must match exactly: "en" is accepted, "EN" and "en-US" are not. The list is built at
// the first call and kept.
bool isAnInterfaceLanguage(const QString& code) {
  static const QStringList spoken{QStringLiteral("ar"), QStringLiteral("de"), QStringLiteral("en"),
                                  QStringLiteral("es"), QStringLiteral("fr"), QStringLiteral("sv")};
  return spoken.contains(code);
}

LanguageRoom::LanguageRoom(AppLocalizations texts, Ground& ground, OpenAddress open,
                           sentences::CatalogueLookup catalogues, QWidget* parent)
    : RoomView(parent),
      sentences_(std::move(texts)),
      ground_(ground),
      open_(std::move(open)),
      catalogues_(std::move(catalogues)) {
  setObjectName(QStringLiteral("settings-language-room"));
  // An empty function would throw when called, so both are replaced here and the rest of the room
  // calls them without a check.
  if (!open_) open_ = the_system_browser::openInTheBrowser;
  if (!catalogues_) catalogues_ = sentences::builtInCatalogues();
  column_ = roomColumn(*this);
}

// Puts the picks first, then the note about the translation of the language in use, then a note
// for each offered language that is not translated yet. The pick that stands as chosen follows
// packId, while the translation note follows language.
QWidget* LanguageRoom::languageCard(const Settings& settings, const QList<PackRow>& packs) {
  auto* card = new Card(QStringLiteral("settings-app-language"), sentences_.appLanguage(), sentences_.appLanguageWhat());
  auto* picks = new QWidget();
  auto* flow = new FlowLayout(picks, 8, 8);
  flow->setContentsMargins(0, 0, 0, 0);
  QList<PackRow> offered;
  for (const PackRow& pack : packs) {
    // A pack outside the interface languages gets neither a pick nor a note.
    if (!isAnInterfaceLanguage(pack.id())) continue;
    offered << pack;
    auto* pick = new RoomPick(QStringLiteral("language-pick-") + pack.id(), pack.name(), pack.id() == settings.packId());
    const QString code = pack.id();
    // The settings are captured by value, since the click comes long after this method has
    // returned and its references are gone.
    connect(pick, &QAbstractButton::clicked, this, [this, settings, code] {
      // The pack and the interface language change together: picking Swedish saves "sv" as both.
      savePreferences(ground_, settings, {.packId = code, .language = code});
    });
    flow->addWidget(pick);
  }
  card->content()->addWidget(picks);
  const QString language = settings.language();
  // Shown for French or Spanish in use, and only if that list is really written. Otherwise the
  // loop below says that the interface is still English, so one language does not get both notes.
  if ((language == u"fr" || language == u"es") && sentences::theListIsWrittenIn(language, catalogues_)) {
    card->content()->addWidget(note(QStringLiteral("the-translation-was-made-with-ai"),
                                    sentences_.thisTranslationWasMadeWithAi(sentences::theCorrectionSubject(language))));
  }
  // Goes through all offered languages, not just the one in use, so the user learns before picking
  // one that it would leave the interface in English.
  for (const PackRow& pack : offered) {
    if (sentences::theListIsWrittenIn(pack.id(), catalogues_)) continue;
    card->content()->addWidget(
        note(QStringLiteral("untranslated-") + pack.id(),
             sentences_.theInterfaceIsEnglishUntilTranslated(messages::theirOwnWord(pack.name()))));
  }
  return card;
}

// The flag must be set before the room is built again, because guideCard() reads it then. A later
// success clears it, and the strip goes.
void LanguageRoom::openTheGuide(const QString& address) {
  const bool opened = open_(address);
  couldNotOpen_ = !opened;
  reread();
}

QWidget* LanguageRoom::guideCard() {
  auto* card = new Card(QStringLiteral("settings-guide"), sentences_.howToUseQuillet(),
                        sentences_.theGuideOpensInYourBrowser());
  const std::optional<HomeSnapshot>& home = ground_.home();
  const QString language = home ? home->settings().language() : QStringLiteral("en");
  // The language goes through its locale and back to a code, so the guide follows the locale the
  // catalogues give and not the raw setting. A Swedish locale, for example, gives "sv".
  const QString address =
      the_system_browser::theGuideAddress(QLocale::languageToCode(sentences::theLocaleOf(language, catalogues_).language()));
  auto* button = new QButton(QStringLiteral("settings-the-guide"), messages::theirOwnWord(address));
  button->setColour(QColor::fromRgba(Qc::link));
  // The label is wrapped for display, so the bare address is given as the name that a screen
  // reader says.
  button->setAccessibleName(address);
  connect(button, &QAbstractButton::clicked, this, [this, address] { openTheGuide(address); });
  card->content()->addWidget(button, 0, Qt::AlignLeading);
  if (couldNotOpen_) {
    auto* strip = new Trouble(sentences_, sentences_.couldNotOpenYourBrowser());
    strip->setObjectName(QStringLiteral("settings-guide-trouble"));
    card->content()->addWidget(strip);
  }
  return card;
}

// The address is text to copy, not a link: nothing here opens a mail program.
QWidget* LanguageRoom::writeToUsCard() const {
  auto* card = new Card(QStringLiteral("settings-write-card"), sentences_.writeToUs(),
                        sentences_.copyTheAddressAndWriteToUs());
  auto* box = new AddressBox();
  auto* inside = new QVBoxLayout(box);
  inside->setContentsMargins(12, 10, 12, 10);
  inside->setSpacing(6);
  QLabel* address =
      plainLabel(QString::fromUtf16(l10n::supportAddress), monoFontOfSize(13), QColor::fromRgba(Qc::ink));
  address->setObjectName(QStringLiteral("settings-support-address"));
  // Selecting by keyboard is allowed too, so the address can be copied without a mouse.
  selectableText(*address, Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  readsLeftToRight(*address);
  inside->addWidget(address);
  QLabel* advice = plainLabel(sentences_.describeTheProblemNotYourDocuments(), fontOfSize(12), QColor::fromRgba(Qc::body));
  advice->setWordWrap(true);
  inside->addWidget(advice);
  card->content()->addWidget(box);
  return card;
}

// Without a snapshot there are no settings or packs to show, so the room holds only the
// placeholder and returns. The cards below rely on that check.
void LanguageRoom::build() {
  clearRoomColumn(*column_);
  const std::optional<HomeSnapshot>& home = ground_.home();
  if (!home) {
    column_->addWidget(nothingReadYet());
    column_->addStretch(1);
    return;
  }
  column_->addWidget(roomTitle(sentences_.roomLanguageAndRules(), sentences_.languageAndRulesWhat()));
  column_->addWidget(languageCard(home->settings(), home->packs()));
  column_->addWidget(guideCard());
  column_->addWidget(writeToUsCard());
  // This card has only a title and an explanation; no control is put in it.
  column_->addWidget(new Card(QStringLiteral("settings-my-privacy-rules"), sentences_.myPrivacyRules(),
                              sentences_.myPrivacyRulesWhat()));
  column_->addStretch(1);
}

}  // namespace quillet::app
