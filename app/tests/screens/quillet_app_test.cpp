// The root on the real core: it follows the UI language of the settings once
// its first refresh comes back — switching catalogue, layout direction and
// Qt's own texts and building its screens again, once — only when that
// language is really written; a refresh that keeps the language builds
// nothing; the start-up sentence stands in its strip, in English, until a
// click puts it away.
#include "screens/root/quillet_app.h"

#include "core/sentences.h"
#include "core/session_state/ground.h"
#include "support/ground_read.h"
#include "support/real_core.h"
#include "support/sentences.h"
#include "widgets/bits/trouble.h"

#include "bridge/api.h"
#include "bridge/settings_copies.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <map>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

namespace {

const QByteArray translatedSwedish = "area core\nnoAds = \"Ingen reklam alls.\"\n";
const QByteArray untranslatedSwedish = "area core\nnoAds = \"No ads.\"\n";

// The built-in catalogues, with the given languages' texts of a test's own.
sentences::CatalogueLookup cataloguesWith(std::map<QString, QByteArray> files) {
  return [files = std::move(files)](const QLocale& locale) -> std::expected<AppLocalizations, LookupError> {
    const QString code = QLocale::languageToCode(locale.language());
    if (const auto file = files.find(code); file != files.end()) return testing::catalogueFrom(code, file->second);
    return lookupAppLocalizations(locale);
  };
}

// A window as the program's: the root fills it.
struct Window {
  QWidget window;
  QuilletApp* root;

  explicit Window(QuilletApp* app) : root(app) {
    auto* fill = new QVBoxLayout(&window);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(root);
    window.resize(1280, 720);
    window.show();
  }
};

}  // namespace

class QuilletAppTest : public testing::RealCoreTestCase {
  Q_OBJECT

  // Saved settings without a vault last for the run: the UI language set here
  // is put back in cleanup.
  bool speak(const QString& language) {
    const auto home = testing::awaited(api::homeSnapshot());
    if (!home || !*home) return false;
    const auto saved = testing::awaited(api::saveSettings(withPreferences((*home)->settings(), {.language = language})));
    return saved && *saved;
  }

 private slots:
  void cleanup() {
    QVERIFY(speak(u"en"_s));
    RealCoreTestCase::cleanup();
  }

  void itFollowsTheLanguageOfTheSettings() {
    struct Case {
      const char* name;
      QString language;
      std::map<QString, QByteArray> files;
      QString speaks;
      Qt::LayoutDirection direction;
    };
    const std::vector<Case> cases{
        {"Swedish, translated", u"sv"_s, {{u"sv"_s, translatedSwedish}}, u"sv"_s, Qt::LeftToRight},
        {"Swedish, never translated", u"sv"_s, {{u"sv"_s, untranslatedSwedish}}, u"en"_s, Qt::LeftToRight},
        {"Italian, not one of the six", u"it"_s, {}, u"en"_s, Qt::LeftToRight},
        {"Arabic", u"ar"_s, {}, u"ar"_s, Qt::RightToLeft},
        {"English", u"en"_s, {}, u"en"_s, Qt::LeftToRight},
    };
    for (const Case& c : cases) {
      QVERIFY2(speak(c.language), c.name);
      Window shown(new QuilletApp(std::nullopt, cataloguesWith(c.files)));
      QuilletApp& root = *shown.root;
      QCOMPARE(root.uiLocale(), QLocale(QLocale::English));
      const QPointer<QWidget> firstScreens = root.screens();
      QSignalSpy rebuilt(&root, &QuilletApp::rebuilt);
      QVERIFY2(testing::homeReadNotified(root.ground()), c.name);

      const bool switched = c.speaks != u"en"_s;
      QVERIFY2(rebuilt.count() == (switched ? 1 : 0), c.name);
      QVERIFY2(QLocale::languageToCode(root.uiLocale().language()) == c.speaks, c.name);
      QVERIFY2(sentences::current().localeName() == c.speaks, c.name);
      QVERIFY2(shown.window.layoutDirection() == c.direction, c.name);
      QVERIFY2(root.layoutDirection() == c.direction, c.name);
      // The screens of the old language go; the state stays.
      if (switched) QTRY_VERIFY2(firstScreens.isNull(), c.name);
      else QVERIFY2(root.screens() == firstScreens, c.name);
      if (c.files.count(u"sv"_s) && switched) QCOMPARE(sentences::current().noAds(), u"Ingen reklam alls."_s);
    }
  }

  void qtsOwnTextsSpeakTheLanguage() {
    QVERIFY(speak(u"ar"_s));
    Window shown(new QuilletApp(std::nullopt));
    QVERIFY(testing::homeReadNotified(shown.root->ground()));
    const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
    QVERIFY2(cancel != u"Cancel"_s && !cancel.isEmpty(), qPrintable(cancel));

    QVERIFY(speak(u"en"_s));
    auto again = shown.root->ground().refresh();
    AWAIT_TASK(again);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"Cancel"_s);
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
  }

  void aRefreshThatKeepsTheLanguageBuildsNothing() {
    QVERIFY(speak(u"ar"_s));
    Window shown(new QuilletApp(std::nullopt));
    QuilletApp& root = *shown.root;
    QSignalSpy rebuilt(&root, &QuilletApp::rebuilt);
    QSignalSpy changed(&root.ground(), &Ground::changed);
    QVERIFY(testing::homeReadNotified(root.ground()));
    QCOMPARE(rebuilt.count(), 1);
    const QPointer<QWidget> screens = root.screens();

    const auto before = changed.count();
    auto refreshed = root.ground().refresh();
    AWAIT_TASK(refreshed);
    QVERIFY(changed.count() > before);
    QCOMPARE(rebuilt.count(), 1);
    QCOMPARE(root.screens(), screens.data());
  }

  void theStartUpSentenceStandsInItsStripUntilPutAway() {
    const QString sentence = u"Quillet will not use that location — a reason."_s;
    QVERIFY(speak(u"ar"_s));
    Window shown(new QuilletApp(sentence));
    QuilletApp& root = *shown.root;
    QVERIFY(testing::homeReadNotified(root.ground()));
    // Built again in Arabic, the strip keeps the sentence as it was made.
    auto* strip = root.screens()->findChild<Trouble*>(u"start-trouble"_s);
    QVERIFY(strip);
    QCOMPARE(strip->text(), sentence);
    QVERIFY(strip->isVisible());
    QCOMPARE(strip->layoutDirection(), Qt::RightToLeft);

    QTest::mouseClick(strip, Qt::LeftButton);
    QTRY_VERIFY(!root.screens()->findChild<Trouble*>(u"start-trouble"_s));
    // Nor does it come back with the next language.
    QVERIFY(speak(u"de"_s));
    auto refreshed = root.ground().refresh();
    AWAIT_TASK(refreshed);
    QCOMPARE(root.uiLocale(), QLocale(u"de"_s));
    QVERIFY(!root.screens()->findChild<Trouble*>(u"start-trouble"_s));
  }

  void withoutASentenceThereIsNoStrip() {
    Window shown(new QuilletApp(std::nullopt));
    QVERIFY(!shown.root->findChild<Trouble*>(u"start-trouble"_s));
    QCOMPARE(shown.root->accessibleName(), u"Quillet"_s);
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::QuilletAppTest)
#include "quillet_app_test.moc"
