// A conversation taken through the client's operations on the built library,
// as the app takes it from its start: the core's folders under a folder of
// the test's own, a question answered by pasting and one asked of a model
// (the loopback fake provider, speaking the chat API), the settings kept
// within their bounds, and what was sent read back with its values. Every
// reply is read to its last byte.
#include "operation_test_support.h"

#include "bridge/api.h"
#include "bridge/bridge_entry.h"
#include "bridge/settings_copies.h"
#include "support/fake_provider.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <memory>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {
namespace {

// The fake is the app tests' support; the rest the client tests' own.
using testing::FakeProvider;
namespace client = quillet::testing;

const QString kLetter =
    u"Dear Anna Schneider,\n"
    u"please pay the rent to DE89 3704 0044 0532 0130 00 by Friday.\n"_s;
const QString kIban = u"DE89 3704 0044 0532 0130 00"_s;

bool onTheUiThread() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }

}  // namespace

class ConversationRoadTest : public QObject {
  Q_OBJECT

private:
  QTemporaryDir folder_;
  std::unique_ptr<FakeProvider> fake_;
  quint32 session_ = 0;
  quint32 conversation_ = 0;

  // The handle of the session's payload as it stands: its document and the
  // question `question`.
  std::optional<PayloadHandle> payloadFor(const QString& question) {
    const auto asked = client::awaited(api::setQuestion(session_, question));
    if (!asked || !*asked) return std::nullopt;
    const auto snapshot = client::awaited(api::workspaceSnapshot(session_));
    if (!snapshot || !*snapshot) return std::nullopt;
    return (*snapshot)->payloadHandle();
  }

private slots:
  // As the app's entry starts: the bridge, the core's version, the default
  // data folder handed back to the core, and the home screen's state.
  void initTestCase() {
    QVERIFY(folder_.isValid());
    client::pointFoldersAt(folder_.path());
    const QString trouble = client::startBridge();
    QVERIFY2(trouble.isEmpty(), qPrintable(trouble));

    const auto version = core::coreVersion();
    QVERIFY2(version, qPrintable(client::outcomeOf(version)));
    QVERIFY2(version->startsWith(u"q_core "_s), qPrintable(*version));
    AWAIT_VALUE(dataDir, api::defaultDataDir());
    QCOMPARE(dataDir, QDir(folder_.path()).filePath(u"Quillet"_s));
    AWAIT_DONE(api::setDataDir(dataDir));
    AWAIT_VALUE(home, api::homeSnapshot());
    QCOMPARE(home.vaultState(), VaultState::absent);
    QVERIFY(!home.kinds().isEmpty());

    fake_ = std::make_unique<FakeProvider>();
    QVERIFY2(fake_->port() > 0, "the fake provider did not start");
  }

  void aConversationBegunWithADocument() {
    AWAIT_VALUE(created, api::vaultCreateWithPassphrase(u"a passphrase of some length"_s));
    QVERIFY(created.is<VaultUnlockOutcome_Unlocked>());
    AWAIT_VALUE(before, api::conversationOpen());
    QVERIFY(!before.has_value());

    AWAIT_VALUE(session, api::openSession(std::nullopt, u"en"_s));
    session_ = session;
    AWAIT_VALUE(row, api::conversationBegin(u"Rent"_s, session));
    QCOMPARE(row.name(), u"Rent"_s);
    conversation_ = row.id();
    AWAIT_VALUE(open, api::conversationOpen());
    QCOMPARE(open, std::optional<quint32>(conversation_));

    AWAIT_VALUE(view, api::importDocument(session, u"letter.txt"_s, kLetter.toUtf8(),
                                          DocumentKind::txt));
    QCOMPARE(view.text(), kLetter);
    // Nothing may wait for the user's word when a payload leaves.
    for (int round = 0; round < 10; ++round) {
      AWAIT_VALUE(snapshot, api::workspaceSnapshot(session));
      const auto& findings = snapshot.findings();
      const auto waiting = std::ranges::find_if(
          findings, [](const Finding& f) { return f.state() == MarkState::suggested; });
      if (waiting == findings.end()) break;
      AWAIT_VALUE(report, api::answerFinding(session, waiting->id(), FindingAnswer::protect));
      Q_UNUSED(report);
    }
    AWAIT_VALUE(answered, api::workspaceSnapshot(session));
    QCOMPARE(answered.needYourWord(), 0u);
    QVERIFY(answered.tokenCount() >= 2);

    AWAIT_VALUE(kept, api::keptDocuments(conversation_));
    QVERIFY(std::ranges::any_of(kept, [](const KeptRow& r) { return r.name() == u"letter.txt"_s; }));
  }

  void aPastedAnswerIsATurn() {
    AWAIT_VALUE(question, api::setQuestion(session_, u"When is the rent due?"_s));
    QCOMPARE(question.text(), u"When is the rent due?"_s);
    AWAIT_VALUE(handle, api::buildTheQuestionAlone(session_));
    QCOMPARE(handle.session(), session_);
    AWAIT_VALUE(answer, api::ingestAnswer(handle, u"By Friday."_s));
    QVERIFY(answer.number() > 0);

    AWAIT_VALUE(turns, api::conversationTurns(conversation_, session_));
    QCOMPARE(turns.size(), 1);
    QVERIFY2(turns[0].via().is<TurnVia_Pasted>(), qPrintable(turns[0].via().toString()));
    QCOMPARE(client::joined(turns[0].answer()), u"By Friday."_s);
    QCOMPARE(client::joined(turns[0].question()), u"When is the rent due?"_s);
  }

  // The fake answers with what it was sent: the protected letter, whose
  // tokens the turn shows as their values again.
  void aModelAsksThroughAProviderWithoutACredential() {
    AWAIT_VALUE(provider, api::connectProvider(ProviderId(u"openai"_s), u""_s, fake_->url(),
                                               std::nullopt));
    QVERIFY(provider.connected());
    QVERIFY(!provider.needsCredential());
    const auto handle = payloadFor(u"Whom do I pay?"_s);
    QVERIFY(handle);
    AWAIT_VALUE(answer, api::askModel(*handle, ProviderId(u"openai"_s), std::nullopt));
    QCOMPARE(answer.usage().provider(), u"openai"_s);
    QVERIFY2(!answer.text().contains(kIban), qPrintable(answer.text()));

    AWAIT_VALUE(turns, api::conversationTurns(conversation_, session_));
    QCOMPARE(turns.size(), 2);
    const auto* through = turns[1].via().as<TurnVia_Through>();
    QVERIFY2(through, qPrintable(turns[1].via().toString()));
    QCOMPARE(through->provider(), u"openai"_s);
    const QString restored = client::joined(turns[1].answer(), Piece::restored);
    QVERIFY2(restored.contains(kIban), qPrintable(restored));
    QVERIFY2(restored.contains(u"Schneider"_s), qPrintable(restored));
  }

  void theSettingsAreKeptWithinTheirBounds() {
    AWAIT_VALUE(home, api::homeSnapshot());
    AWAIT_VALUE(kept, api::saveSettings(withPreferences(home.settings(), {.revealSeconds = 1})));
    QCOMPARE(kept.revealSeconds(), 3u);
    QCOMPARE(kept.autoLockMinutes(), home.settings().autoLockMinutes());
    AWAIT_VALUE(again, api::homeSnapshot());
    QCOMPARE(again.settings().revealSeconds(), 3u);
  }

  void whatWasTakenOutComesBackWithItsValues() {
    AWAIT_VALUE(payload, api::payloadToTakeOut(session_));
    QVERIFY2(!payload.text().contains(kIban), qPrintable(payload.text()));
    AWAIT_VALUE(back, api::readADocumentThatCameBack(payload.text().toUtf8(), DocumentKind::txt));
    QVERIFY(back.restored() >= 2);
    const QString text = client::joined(back.segments());
    QVERIFY2(text.contains(kIban), qPrintable(text));
    QVERIFY2(text.contains(u"Anna Schneider"_s), qPrintable(text));
  }

  // A model that takes its time holds up no other call: the vault's
  // snapshot, asked after, comes first, and both on the UI thread.
  void anotherCallCompletesWhileAModelIsAsked() {
    if (std::thread::hardware_concurrency() < 2)
      QSKIP("one processor: the library runs one worker, so calls finish in turn");
    // It holds every request until it is stopped.
    FakeProvider slow({.pauseMs = 600'000});
    QVERIFY2(slow.port() > 0, "the fake provider did not start");
    AWAIT_VALUE(provider, api::connectProvider(ProviderId(u"openai"_s), u""_s, slow.url(),
                                               std::nullopt));
    QVERIFY(provider.connected());
    const auto handle = payloadFor(u"And the deposit?"_s);
    QVERIFY(handle);

    auto order = std::make_shared<QStringList>();
    auto allOnTheUiThread = std::make_shared<bool>(true);
    const auto asked = api::askModel(*handle, ProviderId(u"openai"_s), std::nullopt);
    asked.then(&client::context(), [order, allOnTheUiThread](const CallResult<ModelAnswer>&) {
      order->push_back(u"askModel"_s);
      *allOnTheUiThread = *allOnTheUiThread && onTheUiThread();
    });
    const auto snapshot = api::vaultSnapshot();
    snapshot.then(&client::context(), [order, allOnTheUiThread](const CallResult<VaultSnapshot>& r) {
      order->push_back(r ? u"vaultSnapshot"_s : client::outcomeOf(r));
      *allOnTheUiThread = *allOnTheUiThread && onTheUiThread();
    });

    QVERIFY2(client::awaited(snapshot, 120'000), "the snapshot waited for the model");
    QCOMPARE(*order, QStringList{u"vaultSnapshot"_s});
    slow.stop();
    QVERIFY2(client::awaited(asked), "the ask never ended");
    QCOMPARE(*order, (QStringList{u"vaultSnapshot"_s, u"askModel"_s}));
    QVERIFY(*allOnTheUiThread);
  }

  // What reached the provider was the protected letter alone.
  void cleanupTestCase() {
    fake_->stop();
    QCOMPARE(fake_->requestBodies().size(), 1);
    QCOMPARE(fake_->leaks({kIban, u"Anna Schneider"_s, u"Schneider"_s}), QStringList());
  }
};

}  // namespace quillet::app

QTEST_GUILESS_MAIN(quillet::app::ConversationRoadTest)
#include "conversation_road_test.moc"
