// The language room on the real core, with a browser opener of the test's
// own: a pick saves the pack and the language together, only the six
// interface languages are offered, the notes on untranslated and
// AI-translated interfaces, the guide address of the language really spoken,
// and the strip of a browser that could not be started, gone after a press
// that worked.
#include "settings_panel_support.h"

#include "lookup_app_localizations.h"
#include "screens/settings/language_room.h"
#include "support/real_core.h"
#include "support/sentences.h"
#include "widgets/bits/q_button.h"

#include "bridge/api.h"
#include "bridge/settings_copies.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {
namespace {

// The built-in catalogues, with one language left in English.
sentences::CatalogueLookup untranslated(QLocale::Language left) {
  return [left](const QLocale& locale) -> std::expected<AppLocalizations, LookupError> {
    if (locale.language() == left) return testing::catalogueFrom(QLocale::languageToCode(left), "area core\n");
    return lookupAppLocalizations(locale);
  };
}

struct Shown {
  Ground ground;
  QWidget window;
  LanguageRoom* room = nullptr;
  QStringList opened;
  QList<bool> answers;

  bool open(sentences::CatalogueLookup catalogues = {}) {
    auto read = ground.refresh();
    if (!QTest::qWaitFor([&] { return read.isDone(); }, testing::coreWaitMs)) return false;
    room = new LanguageRoom(
        testing::catalogueOf(u"en"_s), ground,
        [this](const QString& address) {
          opened << address;
          return answers.isEmpty() ? true : answers.takeFirst();
        },
        std::move(catalogues));
    QObject::connect(&ground, &Ground::changed, room, [this] { room->reread(); });
    room->reread();
    (new QVBoxLayout(&window))->addWidget(room);
    window.resize(480, 1200);
    window.show();
    return QTest::qWaitForWindowExposed(&window);
  }
  template <class T = QWidget>
  T* find(const QString& key) const {
    return room->findChild<T*>(key);
  }
  // The codes of the languages shown as chosen: "sv", or "en sv" while a
  // click has checked its pick and the save is not read back yet.
  QString chosen() const {
    const QString prefix = u"language-pick-"_s;
    QStringList codes;
    for (const QAbstractButton* pick : room->findChildren<QAbstractButton*>()) {
      if (pick->objectName().startsWith(prefix) && pick->isChecked()) codes << pick->objectName().mid(prefix.size());
    }
    return codes.join(u' ');
  }
};

class SettingsPutBack {
 public:
  SettingsPutBack() : before_(testing::settingsNow()) {}
  ~SettingsPutBack() {
    if (before_) testing::awaited(api::saveSettings(withPreferences(*before_, {})));
  }

 private:
  std::optional<Settings> before_;
};

bool speak(const QString& code) {
  const std::optional<Settings> now = testing::settingsNow();
  if (!now) return false;
  const auto saved = testing::awaited(api::saveSettings(withPreferences(*now, {.packId = code, .language = code})));
  return saved && *saved;
}

}  // namespace

class LanguageRoomTest : public testing::RealCoreTestCase {
  Q_OBJECT

 private slots:
  // Choosing Swedish saves both fields as "sv"; the guide opens in English,
  // which is the guide's language for Swedish.
  void aPickSavesThePackAndTheLanguage() {
    const SettingsPutBack putBack;
    QVERIFY(speak(u"en"_s));
    Shown shown;
    QVERIFY(shown.open());
    QCOMPARE(shown.chosen(), u"en"_s);
    QTest::mouseClick(shown.find<QAbstractButton>(u"language-pick-sv"_s), Qt::LeftButton);
    // What the core saved, once the room's ground has read it back.
    AWAIT_CHANGE(shown.ground.home()->settings().packId(), u"en"_s, u"sv"_s);
    QTRY_COMPARE(shown.chosen(), u"sv"_s);
    const std::optional<Settings> saved = testing::settingsNow();
    QCOMPARE(saved->packId(), u"sv"_s);
    QCOMPARE(saved->language(), u"sv"_s);
    QVERIFY(!shown.find<QAbstractButton>(u"language-pick-en"_s)->isChecked());
    QVERIFY(shown.find<QButton>(u"settings-the-guide"_s)->accessibleName().endsWith(u"/en/guide/"_s));
  }

  // Only the six interface languages are offered, in the packs' order.
  void onlyTheSixAreOffered() {
    Shown shown;
    QVERIFY(shown.open());
    QStringList offered;
    for (const PackRow& pack : shown.ground.home()->packs()) {
      const bool isOffered = shown.find(u"language-pick-"_s + pack.id()) != nullptr;
      QVERIFY2(isOffered == isAnInterfaceLanguage(pack.id()), qPrintable(pack.id()));
      if (isOffered) offered << pack.id();
    }
    QVERIFY(!offered.isEmpty());
    QVERIFY(!isAnInterfaceLanguage(u"nl"_s));
    QVERIFY(!isAnInterfaceLanguage(u"EN"_s));
  }

  void theNotesOnTranslation() {
    struct Case {
      const char* name;
      QString language;
      std::optional<QLocale::Language> left;
      bool aiNote;
      QString untranslatedPack;
    };
    const Case cases[] = {
        {"English", u"en"_s, std::nullopt, false, {}},
        {"French, translated", u"fr"_s, std::nullopt, true, {}},
        {"Spanish, translated", u"es"_s, std::nullopt, true, {}},
        {"German, translated", u"de"_s, std::nullopt, false, {}},
        {"French left in English", u"fr"_s, QLocale::French, false, u"fr"_s},
        {"Swedish left in English", u"sv"_s, QLocale::Swedish, false, u"sv"_s},
    };
    const SettingsPutBack putBack;
    for (const Case& c : cases) {
      QVERIFY2(speak(c.language), c.name);
      Shown shown;
      QVERIFY(shown.open(c.left ? untranslated(*c.left) : sentences::CatalogueLookup()));
      const QLabel* ai = shown.find<QLabel>(u"the-translation-was-made-with-ai"_s);
      QVERIFY2(bool(ai) == c.aiNote, c.name);
      if (ai) QVERIFY2(ai->text().contains(u"Translation ("_s + c.language.toUpper() + u')'), c.name);
      for (const PackRow& pack : shown.ground.home()->packs()) {
        const QLabel* note = shown.find<QLabel>(u"untranslated-"_s + pack.id());
        QVERIFY2(bool(note) == (pack.id() == c.untranslatedPack), c.name);
        if (note) QCOMPARE(note->text(), testing::catalogueOf(u"en"_s).theInterfaceIsEnglishUntilTranslated(testing::isolated(pack.name())));
      }
      // An interface left in English opens the English guide.
      const QString guide = shown.find<QButton>(u"settings-the-guide"_s)->accessibleName();
      const bool english = c.left || c.language == u"en" || c.language == u"sv";
      QVERIFY2(guide.endsWith(english ? u"/en/guide/"_s : u'/' + c.language + u"/guide/"_s), qPrintable(guide));
    }
  }

  void theGuideSaysWhenTheBrowserDidNotOpen() {
    Shown shown;
    QVERIFY(shown.open());
    shown.answers = {false, true};
    auto* guide = shown.find<QButton>(u"settings-the-guide"_s);
    const QString address = guide->accessibleName();
    QVERIFY(guide->label().contains(address));
    QTest::mouseClick(guide, Qt::LeftButton);
    QTRY_VERIFY(shown.find(u"settings-guide-trouble"_s) && shown.find(u"settings-guide-trouble"_s)->isVisible());
    QTest::mouseClick(shown.find<QButton>(u"settings-the-guide"_s), Qt::LeftButton);
    QTRY_VERIFY(!shown.find(u"settings-guide-trouble"_s));
    QCOMPARE(shown.opened, (QStringList{address, address}));
  }

  // The support address stands as text to select, and nothing is sent.
  void theAddressToWriteTo() {
    Shown shown;
    QVERIFY(shown.open());
    const auto* address = shown.find<QLabel>(u"settings-support-address"_s);
    QVERIFY(address);
    QVERIFY(address->text().contains(u'@'));
    QVERIFY(address->textInteractionFlags() & Qt::TextSelectableByMouse);
    QVERIFY(shown.find(u"settings-write-to-us"_s)->isAncestorOf(address));
    QVERIFY(shown.opened.isEmpty());
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::LanguageRoomTest)
#include "language_room_test.moc"
