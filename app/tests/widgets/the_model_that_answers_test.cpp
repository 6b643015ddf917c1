// The chip of the model that answers: what it is called in each state of the
// providers, and on the real core, the way to the settings while no model
// can answer and the list of models once a provider is connected.
#include "widgets/bits/the_model_that_answers.h"

#include "controls_support.h"
#include "core/session_state/ground.h"
#include "core/session_state/workbench.h"
#include "support/fake_provider.h"
#include "support/real_core.h"
#include "support/sentences.h"

#include "bridge/api.h"

#include <QMenu>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {
namespace {

// The id doubles as the second argument, and only the id, the connected flag and the model vary
// between cases; the rest is fixed filler for the label.
ProviderFact aProvider(const QString& id, bool connected, const QString& model) {
  return ProviderFact(id, id, false, connected, QString(), model, true, CredentialState::missing, false);
}

ModelDescriptor aModel(const QString& id, const QString& name) {
  return ModelDescriptor(u"openai"_s, id, name, {}, 128, true, true);
}

}  // namespace

class TheModelThatAnswersTest : public testing::RealCoreTestCase {
  Q_OBJECT

private slots:
  // Qt Test runs this after each test function, even one that stopped at a failed check, so a
  // provider connected halfway through is still disconnected. The result is dropped because
  // theLabel connects none.
  void cleanup() {
    (void)testing::awaited(api::disconnectProvider(ProviderId(u"openai"_s)));
    RealCoreTestCase::cleanup();
  }

  void theLabel() {
    const QList<ModelDescriptor> models{aModel(u"m-1"_s, u"Model One"_s), aModel(u"m-2"_s, u"Model Two"_s)};
    struct Case {
      const char* name;
      // Empty means no model was chosen, and the label then depends on which providers are
      // connected.
      std::optional<QString> chosen;
      QList<ProviderFact> providers;
      QString label;
    };
    // A choice wins over the providers: with m-2 chosen and a provider on m-1 the label is "Model
    // Two". Without a choice, exactly one connected provider gives its model, so a disconnected
    // one on m-2 is passed over for m-1. An id missing from the list is shown as it stands.
    const Case cases[] = {
        {"chosen", u"m-2"_s, {aProvider(u"a"_s, true, u"m-1"_s)}, u"Model Two"_s},
        {"chosen, not listed", u"m-9"_s, {}, u"m-9"_s},
        {"one connected", std::nullopt, {aProvider(u"a"_s, false, u"m-2"_s), aProvider(u"b"_s, true, u"m-1"_s)},
         u"Model One"_s},
        {"one connected, its model not listed", std::nullopt, {aProvider(u"a"_s, true, u"gpt-x"_s)}, u"gpt-x"_s},
        {"none connected", std::nullopt, {aProvider(u"a"_s, false, u"m-1"_s)}, u"No AI connected"_s},
        {"two connected", std::nullopt, {aProvider(u"a"_s, true, u"m-1"_s), aProvider(u"b"_s, true, u"m-2"_s)},
         u"As each provider is configured"_s},
    };
    const AppLocalizations english = testing::catalogueOf(u"en"_s);
    for (const Case& c : cases) {
      QVERIFY2(the_model_that_answers::labelOf(english, models, c.chosen, c.providers) == c.label, c.name);
    }
  }

  void choosingOnTheRealCore() {
    AWAIT_VALUE(session, api::openSession(std::nullopt, u"en"_s));
    Ground ground;
    Workbench workbench(u"en"_s, std::nullopt, session);
    auto read = ground.refresh();
    AWAIT_TASK(read);
    auto models = workbench.refreshModels();
    AWAIT_TASK(models);
    int settingsOpened = 0;
    const AppLocalizations english = testing::catalogueOf(u"en"_s);
    // The lambda counts by reference, so each call for the settings shows in settingsOpened. This
    // one chip is kept through the whole test and has to follow the later refreshes without being
    // rebuilt.
    TheModelThatAnswers chip(english, ground, workbench, [&] { ++settingsOpened; });
    chip.show();

    QCOMPARE(chip.text(), u"No AI connected"_s);
    QCOMPARE(chip.glyph(), Glyph::cloudStruck);
    QCOMPARE(chip.toolTip(), u"Connect an AI in Settings"_s);
    QTest::mouseClick(&chip, Qt::LeftButton);
    QCOMPARE(settingsOpened, 1);
    // The click went to the settings instead of building a menu.
    QVERIFY(!chip.menu());
    QCOMPARE(quillet::testing::controlsBreakingTheRule(chip), QStringList());

    // Without a way to the settings it can do nothing.
    TheModelThatAnswers nowhere(english, ground, workbench, {});
    QVERIFY(!nowhere.isEnabled());
    QCOMPARE(nowhere.toolTip(), english.noProviderIsConnected());

    testing::FakeProvider fake;
    QVERIFY2(fake.port() != 0, "the fake provider did not start");
    // Connected under the same id that cleanup disconnects, with the fake's address as its
    // endpoint.
    AWAIT_VALUE(provider, api::connectProvider(ProviderId(u"openai"_s), u""_s, fake.url(), std::nullopt));
    QVERIFY(provider.connected());
    auto again = ground.refresh();
    AWAIT_TASK(again);
    auto modelsAgain = workbench.refreshModels();
    AWAIT_TASK(modelsAgain);
    QCOMPARE(chip.glyph(), Glyph::sparkle);
    QCOMPARE(chip.toolTip(), u"Choose which model answers"_s);

    QTest::mouseClick(&chip, Qt::LeftButton);
    // Still 1 from the first click: with a provider connected, the click opens the list instead.
    QCOMPARE(settingsOpened, 1);
    QVERIFY(chip.menu());
    const QList<QAction*> entries = chip.menu()->actions();
    // Checked first because last() must not be called on an empty list.
    QVERIFY(!entries.isEmpty());
    // The menu offers connected models only, in the workbench's order, which is why the last
    // entries can be compared.
    QList<ModelDescriptor> usable;
    for (const ModelDescriptor& m : workbench.models()) {
      if (m.connected()) usable << m;
    }
    QCOMPARE(entries.size(), usable.size());
    QCOMPARE(entries.last()->text(), usable.last().name());
    QVERIFY(!entries.last()->isChecked());
    // Fires the entry directly, with no need to find it on screen; the workbench's choice and the
    // chip's text must both follow.
    entries.last()->trigger();
    QCOMPARE(workbench.model(), std::optional(usable.last().id()));
    QCOMPARE(chip.text(), usable.last().name());
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::TheModelThatAnswersTest)
#include "the_model_that_answers_test.moc"
