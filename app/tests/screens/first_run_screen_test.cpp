// The first-run screen: every language the interface is written in at once,
// each from its own catalogue and in its own direction, until one is chosen;
// then only that one, right to left for Arabic whatever the interface
// speaks; no way to finish before a choice; and, in the program on a fresh
// data directory, the whole way through by keyboard to the passphrase form
// with the settings saved whole.
#include "screens/first_run/first_run_screen.h"

#include "controls_support.h"
#include "core/sentences.h"
#include "core/session_state/ground.h"
#include "screens/root/quillet_app.h"
#include "screens/shell/q_shell.h"
#include "screens/shell/shell_state.h"
#include "support/real_core.h"
#include "support/sentences.h"
#include "widgets/bits/eyebrow.h"
#include "widgets/bits/q_button.h"
#include "widgets/vault_forms/vault_key_form.h"

#include "bridge/api.h"
#include "bridge/settings_copies.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

namespace {

// The first test compares this list, filtered, with the screen's own as whole lists, so the order
// of the codes counts as much as which ones are there.
const QStringList everyLanguage{u"ar"_s, u"de"_s, u"en"_s, u"es"_s, u"fr"_s, u"sv"_s};

// Every language but English still reads as English.
sentences::CatalogueLookup onlyEnglishWritten() {
  // The locale is cut down to its language code, so "en" with any territory gets the real English
  // catalogue and every other language falls through to the catalogue below.
  return [](const QLocale& locale) -> std::expected<AppLocalizations, LookupError> {
    const QString code = QLocale::languageToCode(locale.language());
    if (code == u"en") return lookupAppLocalizations(locale);
    // A catalogue that exists and parses, yet whose one sentence is in English. The case using
    // this lookup expects "en" as the only language listed, so having a catalogue must not be
    // enough to count as written.
    return testing::catalogueFrom(code, "area core\nnoAds = \"No ads.\"\n");
  };
}

// Gathers the texts of the visible labels and buttons whose object name starts with the prefix, in
// the order findChildren meets them. The chip check compares the result as a list, so it fails on
// a wrong order or a surplus chip as well as on a wrong text. Other kinds of widget add nothing.
QStringList textsOf(const QWidget& root, const QString& prefix) {
  QStringList texts;
  for (const QWidget* child : root.findChildren<QWidget*>()) {
    // isVisible() is false while an ancestor is hidden, so the window has to be shown before this
    // is called; otherwise the list comes back empty.
    if (!child->objectName().startsWith(prefix) || !child->isVisible()) continue;
    if (const auto* label = qobject_cast<const QLabel*>(child)) texts << label->text();
    if (const auto* button = qobject_cast<const QButton*>(child)) texts << button->text();
  }
  return texts;
}

// Tabs until the control of that key has the focus, then presses Space.
bool pressByKeyboard(const QString& key) {
  // The bound turns a control that Tab cannot reach into a false result instead of an endless walk
  // round the window. The key is compared before Tab is pressed, so a control that already has the
  // focus is pressed where it stands.
  for (int tab = 0; tab < 80; ++tab) {
    QWidget* focused = QApplication::focusWidget();
    if (focused == nullptr) return false;
    if (focused->objectName() == key) {
      QTest::keyClick(focused, Qt::Key_Space);
      return true;
    }
    QTest::keyClick(focused, Qt::Key_Tab);
  }
  return false;
}

// Notes each control that takes the focus while it is not in sight: typing
// would go where the user cannot see it.
class FocusOutOfSight : public QObject {
 public:
  // Installed on the application, the filter sees events for every object of the main thread
  // before they are delivered, so it needs no list of controls to watch, and also hears those
  // created later.
  FocusOutOfSight() { qApp->installEventFilter(this); }
  ~FocusOutOfSight() override { qApp->removeEventFilter(this); }
  const QStringList& taken() const { return taken_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Windows receive FocusIn too, so isWidgetType() has to come before the cast. Visibility is
    // read at the moment of the event: a control shown only afterwards is still noted.
    if (event->type() == QEvent::FocusIn && watched->isWidgetType() && !static_cast<QWidget*>(watched)->isVisible())
      taken_ << watched->objectName();
    // The base answers false, so the event goes on to its receiver and watching does not change
    // where the focus goes.
    return QObject::eventFilter(watched, event);
  }

 private:
  QStringList taken_;
};

// One first-run screen in a shown window, with every code it finishes with kept in order. The
// layout makes the window the owner of the screen. The callback holds the address of this struct,
// so the struct has to stay in place while the screen lives.
struct AScreen {
  QWidget window;
  FirstRunScreen* screen;
  QStringList finished;

  explicit AScreen(const sentences::CatalogueLookup& catalogues = sentences::builtInCatalogues()) {
    screen = new FirstRunScreen(catalogues, [this](const QString& code) { finished << code; });
    auto* fill = new QVBoxLayout(&window);
    fill->addWidget(screen);
    window.resize(900, 1000);
    window.show();
  }
};

}  // namespace

// The tests change settings in the real core, and the language and layout direction that the whole
// process shares. Each function therefore relies on cleanup() to bring back a first run not yet
// done, in English and left to right.
class FirstRunScreenTest : public testing::RealCoreTestCase {
  Q_OBJECT

  std::optional<Settings> before_;

 private slots:
  // The settings are read before any test function runs, because cleanup() dereferences before_.
  // When this function fails, Qt Test runs none of the others, so cleanup() does not meet it
  // empty.
  void initTestCase() {
    RealCoreTestCase::initTestCase();
    const auto home = testing::awaited(api::homeSnapshot());
    QVERIFY(home && *home);
    before_ = (*home)->settings();
  }
  // Settings saved without a vault last for the run: they are put back.
  void cleanup() {
    // The pack and language come from the settings noted at the start, but firstRunCompleted is
    // set to false outright, whatever was noted.
    const auto saved = testing::awaited(api::saveSettings(withPreferences(
        *before_, {.packId = before_->packId(), .language = before_->language(), .firstRunCompleted = false})));
    QVERIFY(saved && *saved);
    sentences::theSentencesAreNow(QLocale(QLocale::English));
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    RealCoreTestCase::cleanup();
  }

  void beforeAChoiceEveryWrittenLanguageSpeaks() {
    struct Case {
      const char* name;
      sentences::CatalogueLookup catalogues;
      QStringList spoken;
    };
    // The expectation follows the catalogues: a language whose list is not written yet drops out
    // here instead of failing the test.
    QStringList written;
    for (const QString& code : everyLanguage) {
      if (sentences::theListIsWrittenIn(code)) written << code;
    }
    const std::vector<Case> cases{
        {"the built-in catalogues", sentences::builtInCatalogues(), written},
        {"only English written", onlyEnglishWritten(), {u"en"_s}},
    };
    for (const Case& c : cases) {
      AScreen shown(c.catalogues);
      FirstRunScreen& screen = *shown.screen;
      QVERIFY2(screen.languages() == c.spoken, c.name);
      QStringList words;
      QStringList chips;
      for (const QString& code : c.spoken) {
        const AppLocalizations own = testing::catalogueOf(code);
        words << own.languageWord();
        // The chip carries the language's name for itself and its code in capitals, so the one for
        // "de" ends in " (DE)".
        chips << own.thisLanguageName() + u" ("_s + code.toUpper() + u")"_s;
        auto* line = screen.findChild<QLabel*>(u"first-run-choose-"_s + code);
        QVERIFY2(line && line->text() == own.chooseALanguage(), c.name);
        QVERIFY2(line->layoutDirection() == sentences::theWayALanguageIsRead(code), c.name);
      }
      QVERIFY2(textsOf(screen, u"first-run-language-"_s) == chips, c.name);
      QVERIFY2(textsOf(screen, u"first-run-choose-"_s).size() == c.spoken.size(), c.name);
      const auto eyebrows = screen.findChildren<Eyebrow*>();
      // mid(1) leaves the first character of the eyebrow out of the comparison; the rest must be
      // each language's own word for "language", joined in list order and in capitals.
      QVERIFY2(eyebrows.size() == 1 && eyebrows.front()->text().mid(1) == words.join(u" · "_s).toUpper(), c.name);
      QVERIFY2(screen.findChild<QLabel*>(u"first-run-maker"_s)->text() == testing::catalogueOf(u"en"_s).byMarrowby(),
               c.name);
      // No way to finish yet.
      QVERIFY2(!screen.findChild<QButton*>(u"first-run-start"_s), c.name);
      QVERIFY2(!screen.findChild<QButton*>(u"first-run-create-vault"_s), c.name);
      // With no button to press, start() is called directly: the screen itself has to ignore it
      // before a choice, not merely hide the way there.
      screen.start();
      QVERIFY2(!screen.inTheVaultStep() && shown.finished.isEmpty(), c.name);
      QVERIFY2(quillet::testing::controlsBreakingTheRule(shown.window).isEmpty(),
               qPrintable(quillet::testing::controlsBreakingTheRule(shown.window).join(u"\n"_s)));
    }
  }

  void aChosenLanguageSpeaksAloneInItsDirection() {
    struct Case {
      QString code;
      Qt::LayoutDirection direction;
    };
    const std::vector<Case> cases{{u"ar"_s, Qt::RightToLeft}, {u"de"_s, Qt::LeftToRight}, {u"sv"_s, Qt::LeftToRight}};
    for (const Case& c : cases) {
      // The interface speaks English around it.
      AScreen shown;
      FirstRunScreen& screen = *shown.screen;
      QTest::mouseClick(screen.findChild<QButton*>(u"first-run-language-"_s + c.code), Qt::LeftButton);
      // No case here chooses English, so its line must go in each of them. The check is retried
      // because the screen may change only after the click has returned.
      QTRY_VERIFY(!screen.findChild<QLabel*>(u"first-run-choose-en"_s));
      QCOMPARE(screen.chosen(), c.code);
      QCOMPARE(screen.layoutDirection(), c.direction);
      // Choosing turns the screen alone. For Arabic the screen reads right to left while the
      // application's direction stays as it was.
      QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
      const AppLocalizations own = testing::catalogueOf(c.code);
      QStringList shownTexts;
      for (const QLabel* label : screen.findChild<QWidget*>(u"first-run-promise"_s)->findChildren<QLabel*>())
        shownTexts << label->text();
      QCOMPARE(shownTexts, (QStringList{own.noAccount(), own.noAds(), own.noAnalytics(), own.noQuilletServer(),
                                        own.originalDataStaysHere(), own.onlyTheProtectedVersionIsSent(),
                                        own.theseRulesWillBeEnabled()}));
      QCOMPARE(screen.findChildren<Eyebrow*>().front()->text().mid(1), own.languageWord().toUpper());
      QCOMPARE(screen.findChild<QButton*>(u"first-run-start"_s)->text(), own.start());
      QCOMPARE(screen.findChild<QLabel*>(u"first-run-maker"_s)->text(), own.byMarrowby());
      QVERIFY(screen.findChild<QButton*>(u"first-run-language-"_s + c.code)->isFilled());

      // The vault step, which stays while the language changes.
      QTest::mouseClick(screen.findChild<QButton*>(u"first-run-start"_s), Qt::LeftButton);
      QTRY_VERIFY(screen.findChild<QButton*>(u"first-run-create-vault"_s));
      // The language changes from within the vault step, so the step, the direction and the
      // button's text are all checked against English from here on, not against the case's
      // language.
      screen.choose(u"en"_s);
      QVERIFY(screen.inTheVaultStep());
      QCOMPARE(screen.layoutDirection(), Qt::LeftToRight);
      QTRY_COMPARE(screen.findChild<QButton*>(u"first-run-create-vault"_s)->text(), u"Create a vault"_s);
      QVERIFY(shown.finished.isEmpty());
      QTest::mouseClick(screen.findChild<QButton*>(u"first-run-create-vault"_s), Qt::LeftButton);
      // Finishing hands over the latest choice, and just once: in the Arabic case the result is
      // "en", not "ar" followed by "en".
      QCOMPARE(shown.finished, QStringList{u"en"_s});
    }
  }

  void aFreshDataDirectoryIsWalkedThroughByKeyboard() {
    struct Case {
      const char* name;
      QStringList chosen;  // the chips pressed, in order
      QString pack;
      QString language;
    };
    // Each language saves its own rules, as its promise line says.
    const std::vector<Case> cases{
        {"Arabic", {u"ar"_s}, u"ar"_s, u"ar"_s},
        {"German", {u"de"_s}, u"de"_s, u"de"_s},
        {"English", {u"en"_s}, u"en"_s, u"en"_s},
        {"Spanish", {u"es"_s}, u"es"_s, u"es"_s},
        {"French", {u"fr"_s}, u"fr"_s, u"fr"_s},
        {"Swedish", {u"sv"_s}, u"sv"_s, u"sv"_s},
        {"Swedish, then German", {u"sv"_s, u"de"_s}, u"de"_s, u"de"_s},
    };
    for (const Case& c : cases) {
      // Each case leaves a completed first run behind, while the next needs the first-run screen
      // again, so the core's test is ended and begun anew between them.
      QVERIFY2(core_.endTest() && core_.beginTest(), c.name);
      QWidget window;
      auto* root = new QuilletApp(std::nullopt);
      auto* fill = new QVBoxLayout(&window);
      fill->setContentsMargins(0, 0, 0, 0);
      fill->addWidget(root);
      window.resize(1100, 1000);
      window.show();
      window.activateWindow();
      // Without an active window there is no focus widget, and pressByKeyboard() would give up at
      // its first step.
      QVERIFY2(QTest::qWaitForWindowActive(&window), c.name);
      AWAIT_VERIFY2(root->findChild<FirstRunScreen*>(), c.name);
      // A known starting point for the keys. From the English chip, Tab wraps round the window, so
      // chips before it are reached as well; in the English case the chip is pressed without any
      // Tab.
      root->findChild<FirstRunScreen*>()->findChild<QButton*>(u"first-run-language-en"_s)->setFocus();
      for (const QString& code : c.chosen) QVERIFY2(pressByKeyboard(u"first-run-language-"_s + code), c.name);
      QVERIFY2(root->findChild<FirstRunScreen*>()->chosen() == c.chosen.back(), c.name);
      QVERIFY2(pressByKeyboard(u"first-run-start"_s), c.name);
      QVERIFY2(root->findChild<FirstRunScreen*>()->inTheVaultStep(), c.name);
      // The way on has the focus already.
      QVERIFY2(QApplication::focusWidget()->objectName() == u"first-run-create-vault", c.name);
      // Built only now, so it hears the focus changes from this Space on and none of the earlier
      // steps. Declared after the window, it is also gone before the window is torn down.
      const FocusOutOfSight outOfSight;
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);

      AWAIT_VERIFY2(root->findChild<VaultKeyForm*>(), c.name);
      // The form may appear while the old screen still stands, so its going is waited for
      // separately, before the focus is judged.
      QTRY_VERIFY2(!root->findChild<FirstRunScreen*>(), c.name);
      // Typing goes into the passphrase at once, and went nowhere unseen
      // before the form stood.
      const auto* passphrase = root->findChild<VaultKeyForm*>()->findChild<QLineEdit*>(u"passphrase-first"_s);
      QTRY_VERIFY2(QApplication::focusWidget() == passphrase, c.name);
      QVERIFY2(outOfSight.taken().isEmpty(),
               qPrintable(u"%1: the focus went to %2 out of sight"_s.arg(QLatin1StringView(c.name),
                                                                        outOfSight.taken().join(u", "_s))));
      // The settings are read back from the core, not from the screen, so this shows what was
      // really saved.
      AWAIT_VALUE(home, api::homeSnapshot());
      // Pack and language must both follow the last chip: after "sv" and then "de" both are "de",
      // with nothing left of the Swedish choice.
      QVERIFY2(home.settings().packId() == c.pack, c.name);
      QVERIFY2(home.settings().language() == c.language, c.name);
      QVERIFY2(home.settings().firstRunCompleted(), c.name);
      QVERIFY2(root->shell().firstRunLeft() && root->shell().vaultAsked(), c.name);
    }
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::FirstRunScreenTest)
#include "first_run_screen_test.moc"
