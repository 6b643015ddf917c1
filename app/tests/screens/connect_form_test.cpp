// The provider connect forms of the AI room on the real core and the
// loopback fake provider: what a form sends (blank texts absent, the address
// trimmed, the key as typed, none from the local form), the local form
// starting from the server connected on this computer, a connection the
// room then shows, the core's refusal in the form with every field kept, a
// key kept for this run and forgotten again, the captions of a vault that is
// not open, and the local form asking before it replaces a kept key.
#include "settings_panel_support.h"

#include "screens/settings/connect_form.h"
#include "support/fake_provider.h"
#include "support/keeps_connections.h"
#include "support/real_core.h"
#include "support/sentences.h"
#include "widgets/bits/q_button.h"
#include "widgets/bits/trouble.h"

#include "bridge/api.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {
namespace {

using testing::ShownPanel;

const AppLocalizations en = testing::catalogueOf(u"en"_s);

struct Form {
  ConnectForm* form;

  QLineEdit* field(const QString& key) const { return form->findChild<QLineEdit*>(key); }
  QButton* button(const QString& key) const { return form->findChild<QButton*>(key); }
  QString caption() const {
    const auto* label = form->findChild<QLabel*>(u"connect-key-caption"_s);
    return label ? label->text() : QString();
  }
  Trouble* strip() const { return form->findChild<Trouble*>(); }
  bool troubled() const { return strip() && strip()->isVisibleTo(form); }
  // Whether the button stands shown and can be pressed: a room rebuilt
  // after the core's answer shows its cards a moment later, and a click on
  // a button not yet laid out misses it.
  bool offers(const QString& key) const { return button(key)->isVisible() && button(key)->isEnabled(); }
  void type(const QString& key, const QString& text) const {
    field(key)->setText(text);
  }
  void go() const { QTest::mouseClick(button(u"connect-go"_s), Qt::LeftButton); }
};

// The one of the widgets with that key that is shown: a dialog closed a
// moment ago may not be deleted yet.
QWidget* shownIn(const QWidget& window, const QString& key) {
  for (QWidget* widget : window.findChildren<QWidget*>(key)) {
    if (widget->isVisible()) return widget;
  }
  return nullptr;
}

Form formIn(const ShownPanel& shown, const QString& key) { return Form{shown.find<ConnectForm>(key)}; }

std::optional<ProviderFact> factOf(const Ground& ground, const QString& provider) {
  for (const ProviderFact& fact : ground.home()->providers()) {
    if (fact.id() == provider) return fact;
  }
  return std::nullopt;
}

}  // namespace

class ConnectFormTest : public testing::RealCoreTestCase {
  Q_OBJECT

  // Connections made without a vault last for the run: each test that
  // makes one forgets it again.
  void forgetEverything(Ground& ground) {
    const QList<ProviderFact> providers = ground.home()->providers();
    for (const ProviderFact& fact : providers) {
      if (!fact.connected() && fact.credential() == CredentialState::missing) continue;
      auto forgotten = ground.forget(fact.id());
      AWAIT_VERIFY(forgotten.isDone());
    }
  }

 private slots:
  void whatTheFormSends() {
    struct Case {
      const char* name;
      const char* form;
      QString address, model, key;
      std::optional<QString> sentAddress, sentModel;
      QString sentKey;
    };
    const Case cases[] = {
        {"blanks go absent", "connect-form-openai", u"   "_s, u" \t"_s, u""_s, std::nullopt, std::nullopt, u""_s},
        {"the address trimmed, the key as typed", "connect-form-openai", u"  https://llm.example/v1 "_s, u"m"_s,
         u" sk-test "_s, u"https://llm.example/v1"_s, u"m"_s, u" sk-test "_s},
        {"the local form sends no key", "connect-form-local", u"http://127.0.0.1:9"_s, u" llama3.2 "_s, u""_s,
         u"http://127.0.0.1:9"_s, u"llama3.2"_s, u""_s},
    };
    auto& keeps = core_.putInFront<testing::KeepsConnections>();
    keeps.refuse = true;
    for (const Case& c : cases) {
      ShownPanel shown;
      QVERIFY(shown.open(SettingsRoom::ai));
      const Form form = formIn(shown, QString::fromLatin1(c.form));
      QVERIFY2(form.form, c.name);
      form.type(u"connect-address"_s, c.address);
      form.type(u"connect-model"_s, c.model);
      if (form.field(u"connect-key"_s)) form.type(u"connect-key"_s, c.key);
      keeps.sent.clear();
      form.go();
      AWAIT_VERIFY2(form.troubled(), c.name);
      QCOMPARE(keeps.sent.size(), 1u);
      QCOMPARE(keeps.sent[0].provider, u"openai"_s);
      QVERIFY2(keeps.sent[0].address == c.sentAddress, c.name);
      QVERIFY2(keeps.sent[0].model == c.sentModel, c.name);
      QVERIFY2(keeps.sent[0].credential == c.sentKey, c.name);
    }
  }

  void theLocalFormStartsForAServerOnThisComputer() {
    ShownPanel shown;
    QVERIFY(shown.open(SettingsRoom::ai));
    const Form local = formIn(shown, u"connect-form-local"_s);
    QVERIFY(local.form);
    QVERIFY(!local.field(u"connect-key"_s));
    QCOMPARE(local.field(u"connect-model"_s)->text(), u"llama3.2"_s);
    const QUrl address(local.field(u"connect-address"_s)->text());
    QCOMPARE(address.scheme(), u"http"_s);
    QCOMPARE(address.host(), u"127.0.0.1"_s);
    QVERIFY(address.port() > 0);
    // The remote form starts from what the core holds for the provider.
    const Form remote = formIn(shown, u"connect-form-openai"_s);
    const auto openai = factOf(shown.ground, u"openai"_s);
    QCOMPARE(remote.field(u"connect-address"_s)->text(), openai->address());
    QCOMPARE(remote.field(u"connect-key"_s)->echoMode(), QLineEdit::Password);
    QVERIFY(remote.field(u"connect-key"_s)->inputMethodHints() & Qt::ImhSensitiveData);
  }

  // The local form starts from the server this computer is connected to,
  // so that Save keeps its address and model; with none connected here, or
  // the provider connected elsewhere, from the usual local server.
  void theLocalFormStartsFromWhatIsConnectedHere() {
    testing::FakeProvider fake;
    QVERIFY(fake.port());
    struct Case {
      const char* name;
      std::optional<QString> connectedAt;
      QString model, key;
      bool startsThere;
    };
    const Case cases[] = {
        {"nothing connected", std::nullopt, QString(), QString(), false},
        {"a server on this computer", fake.url(), u"mistral-small"_s, QString(), true},
        {"a server elsewhere", u"https://llm.example/v1"_s, u"gpt-4o"_s, u"sk-remote"_s, false},
    };
    auto& keeps = core_.putInFront<testing::KeepsConnections>();
    for (const Case& c : cases) {
      ShownPanel shown;
      QVERIFY2(shown.refresh(), c.name);
      const QString first = shown.ground.home()->providers().front().id();
      if (c.connectedAt) {
        auto connected = shown.ground.connect(*c.connectedAt, c.key, first, c.model);
        AWAIT_VERIFY2(connected.isDone(), c.name);
        QVERIFY2(!connected.result(), c.name);
        QVERIFY2(factOf(shown.ground, first)->connected(), c.name);
      }
      QVERIFY2(shown.open(SettingsRoom::ai), c.name);
      const Form local = formIn(shown, u"connect-form-local"_s);
      const QString address = c.startsThere ? *c.connectedAt : QString::fromLatin1(ConnectForm::localAddress);
      const QString model = c.startsThere ? c.model : QString::fromLatin1(ConnectForm::localModel);
      QVERIFY2(local.field(u"connect-address"_s)->text() == address, c.name);
      QVERIFY2(local.field(u"connect-model"_s)->text() == model, c.name);
      if (c.startsThere) {
        QCOMPARE(local.button(u"connect-go"_s)->label(), en.saveIt());
        keeps.sent.clear();
        local.go();
        AWAIT_VERIFY(!local.form->isConnecting());
        QCOMPARE(keeps.sent.size(), 1u);
        QCOMPARE(keeps.sent[0].address, std::optional(address));
        QCOMPARE(keeps.sent[0].model, std::optional(model));
      }
      forgetEverything(shown.ground);
    }
  }

  // Connected to the fake without a key; the room's status follows, the
  // form offers Save and Disconnect, and disconnecting undoes it.
  void aModelOnThisComputer() {
    testing::FakeProvider fake({.answer = std::nullopt, .pauseMs = 300});
    QVERIFY(fake.port());
    ShownPanel shown;
    QVERIFY(shown.open(SettingsRoom::ai));
    const Form local = formIn(shown, u"connect-form-local"_s);
    local.type(u"connect-address"_s, fake.url());
    local.go();
    // While the core connects the form waits, and the window answers.
    QCOMPARE(local.button(u"connect-go"_s)->label(), en.connectingNow());
    QVERIFY(!local.button(u"connect-go"_s)->isEnabled());
    AWAIT_VERIFY(!local.form->isConnecting());
    QVERIFY2(!local.troubled(), qPrintable(local.strip()->text()));
    AWAIT_COMPARE(shown.find<QLabel>(u"provider-status-openai"_s)->text(), en.connectedNoKeyNeeded());
    QCOMPARE(local.button(u"connect-go"_s)->label(), en.saveIt());
    QCOMPARE(local.button(u"connect-forget"_s)->label(), en.disconnectAct());
    QCOMPARE(local.field(u"connect-address"_s)->text(), fake.url());

    AWAIT_VERIFY(local.offers(u"connect-forget"_s));
    QTest::mouseClick(local.button(u"connect-forget"_s), Qt::LeftButton);
    AWAIT_COMPARE(shown.find<QLabel>(u"provider-status-openai"_s)->text(), en.notConnected());
    QVERIFY(!factOf(shown.ground, u"openai"_s)->connected());
  }

  // The core refuses a plain address that is not a loopback literal; its
  // sentence stands in the form and nothing typed is lost.
  void aRefusedAddressKeepsEveryField() {
    ShownPanel shown;
    QVERIFY(shown.open(SettingsRoom::ai));
    const Form form = formIn(shown, u"connect-form-openai"_s);
    form.type(u"connect-address"_s, u"http://example.org"_s);
    form.type(u"connect-model"_s, u"some-model"_s);
    form.type(u"connect-key"_s, u"sk-kept"_s);
    form.go();
    AWAIT_VERIFY(form.troubled());
    QVERIFY(!form.strip()->text().isEmpty());
    QCOMPARE(form.field(u"connect-address"_s)->text(), u"http://example.org"_s);
    QCOMPARE(form.field(u"connect-model"_s)->text(), u"some-model"_s);
    QCOMPARE(form.field(u"connect-key"_s)->text(), u"sk-kept"_s);
    QVERIFY(!factOf(shown.ground, u"openai"_s)->connected());
  }

  // Without a vault a key is kept for this run: the caption says so before
  // and after, the key leaves the field, and Forget the key takes it away.
  // The models the panel asks for as it opens may come once the user has
  // begun to type: the room shows them with the same form, what was typed
  // still in it.
  void whatWasTypedStaysWhenTheModelsCome() {
    ShownPanel shown;
    QVERIFY(shown.refresh());
    SettingsScreen panel(en, shown.ground, SettingsActions{}, SettingsRoom::ai, std::nullopt);
    QVERIFY(panel.catalogue().isEmpty());
    QPointer<ConnectForm> form = panel.findChild<ConnectForm*>(u"connect-form-anthropic"_s);
    QVERIFY(form);
    form->findChild<QLineEdit*>(u"connect-address"_s)->setText(u"https://llm.example/v1"_s);
    AWAIT_VERIFY(panel.findChild<QWidget*>(u"models-of-anthropic"_s));
    QVERIFY2(form, "the form was built again");
    QCOMPARE(form->findChild<QLineEdit*>(u"connect-address"_s)->text(), u"https://llm.example/v1"_s);
  }

  void aKeyKeptForThisRun() {
    testing::FakeProvider fake;
    ShownPanel shown;
    QVERIFY(shown.open(SettingsRoom::ai));
    const Form form = formIn(shown, u"connect-form-anthropic"_s);
    QVERIFY(form.form);
    QCOMPARE(form.caption(), en.noKeyYetMemoryOnly());
    QVERIFY(!form.button(u"connect-forget"_s)->isVisibleTo(form.form));
    form.type(u"connect-address"_s, fake.url());
    form.type(u"connect-key"_s, u"sk-this-run"_s);
    form.go();
    AWAIT_VERIFY(!form.form->isConnecting());
    QVERIFY2(!form.troubled(), qPrintable(form.strip()->text()));
    QVERIFY(form.field(u"connect-key"_s)->text().isEmpty());
    AWAIT_COMPARE(form.caption(), en.thisKeyIsInMemoryOnly());
    QCOMPARE(form.button(u"connect-forget"_s)->label(), en.forgetTheKey());
    QCOMPARE(shown.find<QLabel>(u"provider-status-anthropic"_s)->text(), en.connectedKeyThisRunOnly());

    AWAIT_VERIFY(form.offers(u"connect-forget"_s));
    QTest::mouseClick(form.button(u"connect-forget"_s), Qt::LeftButton);
    AWAIT_COMPARE(form.caption(), en.noKeyYetMemoryOnly());
    QCOMPARE(factOf(shown.ground, u"anthropic"_s)->credential(), CredentialState::missing);
  }

  // The local form drives the first provider: while that provider holds a
  // key, it asks before replacing it; Cancel keeps the key in the core.
  void theLocalFormAsksBeforeItReplacesAKey() {
    testing::FakeProvider fake;
    ShownPanel shown;
    QVERIFY(shown.open(SettingsRoom::ai));
    const QString first = shown.ground.home()->providers().front().id();
    auto kept = shown.ground.connect(fake.url(), u"sk-first"_s, first, QString());
    AWAIT_VERIFY(kept.isDone());
    QVERIFY(!kept.result());
    AWAIT_COMPARE(factOf(shown.ground, first)->credential(), CredentialState::sessionOnly);

    const Form local = formIn(shown, u"connect-form-local"_s);
    local.type(u"connect-address"_s, fake.url());
    core_.forgetSent();
    local.go();
    AWAIT_VERIFY(shownIn(shown.window, u"replace-the-kept-key"_s));
    QVERIFY(shownIn(shown.window, u"replace-the-kept-key"_s)->findChild<QLabel*>() != nullptr);
    QTest::mouseClick(shownIn(shown.window, u"cancel"_s), Qt::LeftButton);
    AWAIT_VERIFY(!local.form->isConnecting());
    QVERIFY(!core_.sent().contains(u"connectProvider"_s));
    QCOMPARE(factOf(shown.ground, first)->credential(), CredentialState::sessionOnly);

    local.go();
    AWAIT_VERIFY(shownIn(shown.window, u"replace-the-kept-key-yes"_s));
    QTest::mouseClick(shownIn(shown.window, u"replace-the-kept-key-yes"_s), Qt::LeftButton);
    AWAIT_VERIFY(!local.form->isConnecting());
    AWAIT_COMPARE(factOf(shown.ground, first)->credential(), CredentialState::missing);
    QVERIFY(factOf(shown.ground, first)->connected());
    forgetEverything(shown.ground);
  }

  // While the vault is locked, a provider that is not connected says its
  // key is behind the lock; an unlocked vault seals a new key.
  void theVaultDecidesWhereAKeyGoes() {
    AWAIT_VALUE(created, api::vaultCreateWithPassphrase(u"a passphrase of some length"_s));
    Q_UNUSED(created);
    {
      ShownPanel shown;
      QVERIFY(shown.open(SettingsRoom::ai));
      QCOMPARE(formIn(shown, u"connect-form-anthropic"_s).caption(), en.noKeyYetWillSeal());
    }
    AWAIT_DONE(api::vaultLock());
    ShownPanel shown;
    QVERIFY(shown.open(SettingsRoom::ai));
    QCOMPARE(formIn(shown, u"connect-form-anthropic"_s).caption(), en.noKeyYetMemoryOnly());
    const auto* card = shown.find<QWidget>(u"provider-anthropic"_s);
    bool saysLocked = false;
    for (const QLabel* label : card->findChildren<QLabel*>()) saysLocked |= label->text() == en.theKeyIsBehindTheLockedVault();
    QVERIFY(saysLocked);
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::ConnectFormTest)
#include "connect_form_test.moc"
