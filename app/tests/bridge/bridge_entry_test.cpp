// The bridge started on the built library (BRIDGE_LIBRARY_DIR), and calls
// through it: each ends once, on the UI thread, with its value, the core's
// error or a failure of its own, and nothing runs for an object that is gone.
// Every reply here must be read to its last byte.
#include "bridge_test_support.h"

#include "bridge/bridge_entry.h"
#include "bridge/bridged_enums.h"
#include "bridge/client_codec.h"
#include "bridge/operation_ids.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {
namespace {

// An id no operation has.
constexpr std::int32_t kNoSuchOperation = 127;

void unknownSession(WireSerializer& out) { encodeU32(out, 4000000); }

// "value", "apiError: …", "bridgePanic: …" and so on.
template <class T>
QString outcomeOf(const CallResult<T>& result) {
  return result ? u"value"_s : testing::describe(result.error());
}

Pending<CallResult<std::optional<quint32>>> conversationOpen() {
  return BridgeEntry::call(CallTask<std::optional<quint32>>{
      .id = operation::conversationOpen,
      .success = decodeOptionalU32,
      .failure = decodeApiErrorFailure});
}

// Waits for a call inside a coroutine that belongs to it.
class Waiter : public QObject {
public:
  bool resumed = false;
  Task<> wait(Pending<CallResult<std::optional<quint32>>> call) {
    const auto result = co_await call;
    resumed = true;
  }
};

}  // namespace

class BridgeEntryTest : public QObject {
  Q_OBJECT

private:
  QTemporaryDir data_;

private slots:
  void initTestCase() {
    // The core's data directory: never the user's own.
    QVERIFY(data_.isValid());
    qputenv("XDG_DATA_HOME", data_.path().toUtf8());
    qputenv("HOME", data_.path().toUtf8());
    CallRunner::recordIdsForTests(true);
    CallRunner::checkWholeRepliesForTests(true);

    auto started = BridgeEntry::init();
    // It waits for init_app's reply, which comes through the event loop.
    QVERIFY(!started.isDone());
    QTRY_VERIFY(started.isDone());
    // (The message of QVERIFY2 is built whether or not the check fails.)
    QVERIFY2(started.result(),
             qPrintable(started.result() ? QString() : started.result().error().message()));
    QVERIFY(BridgeEntry::instance().client());
    QCOMPARE(CallRunner::sentIdsForTests(), std::vector<std::int32_t>{operation::initApp});
  }

  void theCoreVersionIsTheLibrarysOwnReply() {
    const auto version = core::coreVersion();
    QVERIFY2(version, qPrintable(outcomeOf(version)));
    QVERIFY(version->startsWith(u"q_core "_s));
    const auto raw =
        BridgeEntry::instance().client()->wire().call_synchronously(operation::coreVersion, 0);
    const QByteArray read = writtenHex([&](WireSerializer& out) {
      out.put_byte(Q_BRIDGE_REPLY_SUCCESS);
      encodeText(out, *version);
    });
    QCOMPARE(testing::hexOf(raw), QString::fromLatin1(read));
  }

  // The reply is given back once whether or not its reading succeeds; the
  // sanitizer build sees a second free or a leak.
  void aSynchronousReplyIsGivenBackOnce_data() {
    QTest::addColumn<std::int32_t>("id");
    QTest::addColumn<bool>("decoderFails");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("read") << operation::coreVersion << false << u"value"_s;
    QTest::newRow("read by a decoder that wants more")
        << operation::coreVersion << true
        << u"rangeError: the data ended before the value was complete: "_s;
    QTest::newRow("a defect reply") << std::int32_t{23} << false << u"bridgePanic: "_s;
  }
  void aSynchronousReplyIsGivenBackOnce() {
    QFETCH(std::int32_t, id);
    QFETCH(bool, decoderFails);
    QFETCH(QString, outcome);
    const auto wantsMore = [](WireDeserializer& in) {
      QString text = decodeText(in);
      (void)decodeU64(in);
      return text;
    };
    const auto result = BridgeEntry::instance().client()->callSync(
        CallTask<QString>{.id = id, .success = decoderFails ? +wantsMore : decodeText});
    QVERIFY2(outcomeOf(result).startsWith(outcome), qPrintable(outcomeOf(result)));
  }

  void aSecondInitFailsAtOnceTouchingNothing() {
    const auto sent = CallRunner::sentIdsForTests();
    const auto again = BridgeEntry::init();
    QVERIFY(again.isDone());
    QVERIFY(!again.result());
    QCOMPARE(again.result().error().kind(), StartFailure::Kind::startedTwice);
    QCOMPARE(CallRunner::sentIdsForTests(), sent);
    QVERIFY(BridgeEntry::instance().client());
  }

  // The library answers an unknown id inside bridge_call_async; the answer
  // still arrives only after the call has returned.
  void anUnknownOperationEndsInABridgePanicAfterTheCall() {
    const auto call =
        BridgeEntry::call(CallTask<void>{.id = kNoSuchOperation, .success = decodeNothing});
    QVERIFY(!call.isDone());
    QTRY_VERIFY(call.isDone());
    QVERIFY(!call.value());
    QCOMPARE(call.value().error().kind(), CallFailure::Kind::bridgePanic);
    QVERIFY(!call.value().error().message().isEmpty());
  }

  void mixedCallsEachEndOnceOnTheUiThread() {
    struct Case {
      const char* name;
      std::function<Pending<CallResult<QString>>()> call;
      QString outcome;  // its start
    };
    // Each call's value as "value", so that one kind of result serves all.
    const auto asText = [](auto pending) {
      auto text = std::make_shared<Pending<CallResult<QString>>>();
      pending.then(QCoreApplication::instance(), [text](const auto& result) {
        text->complete(result ? CallResult<QString>(u"value"_s)
                              : CallResult<QString>(std::unexpected(result.error())));
      });
      return *text;
    };
    const std::vector<Case> cases = {
        {"a value", [&] { return asText(conversationOpen()); }, u"value"_s},
        {"an enum", [&] {
           return asText(BridgeEntry::call(CallTask<VaultState>{
               .id = operation::vaultState,
               .success = decodeVaultState,
               .failure = decodeApiErrorFailure}));
         }, u"value"_s},
        {"the core's error", [&] {
           return asText(BridgeEntry::call(CallTask<void>{.id = operation::closeSession,
                                                         .arguments = unknownSession,
                                                         .success = decodeNothing,
                                                         .failure = decodeApiErrorFailure}));
         }, u"apiError: ApiError.invalidSession"_s},
        {"arguments the library cannot read", [&] {
           return asText(BridgeEntry::call(CallTask<void>{
               .id = operation::closeSession,
               .success = decodeNothing,
               .failure = decodeApiErrorFailure}));
         }, u"bridgePanic: "_s},
        {"an unknown operation", [&] {
           return asText(
               BridgeEntry::call(CallTask<void>{.id = kNoSuchOperation, .success = decodeNothing}));
         }, u"bridgePanic: "_s},
    };
    QObject context;
    std::vector<int> ends(200, 0);
    std::vector<QString> outcomes(200);
    bool allOnUiThread = true;
    for (std::size_t i = 0; i < ends.size(); ++i) {
      cases[i % cases.size()].call().then(&context, [&, i](const CallResult<QString>& result) {
        allOnUiThread = allOnUiThread && QThread::currentThread() == context.thread();
        ++ends[i];
        outcomes[i] = result ? *result : testing::describe(result.error());
      });
    }
    QTRY_VERIFY(std::ranges::all_of(ends, [](int n) { return n > 0; }));
    // Nothing more arrives for any of them.
    QCoreApplication::processEvents();
    QVERIFY(std::ranges::all_of(ends, [](int n) { return n == 1; }));
    QVERIFY(allOnUiThread);
    for (std::size_t i = 0; i < ends.size(); ++i) {
      const Case& c = cases[i % cases.size()];
      QVERIFY2(outcomes[i].startsWith(c.outcome), qPrintable(u"%1: %2"_s.arg(c.name, outcomes[i])));
    }
  }

  void nothingRunsForAnObjectThatIsGone() {
    auto context = std::make_unique<QObject>();
    bool ran = false;
    const auto call = conversationOpen();
    call.then(context.get(), [&ran](const auto&) { ran = true; });
    auto waiter = std::make_unique<Waiter>();
    const auto awaited = conversationOpen();
    waiter->wait(awaited).detach();
    context.reset();
    waiter.reset();
    QTRY_VERIFY(call.isDone() && awaited.isDone());
    QCoreApplication::processEvents();
    QVERIFY(!ran);
  }

  // With the check on (as in every test here), a decoder that leaves bytes
  // unread fails the call; the product, with it off, ignores them.
  void aReplyNotReadToItsEndFailsUnderTheCheck_data() {
    QTest::addColumn<bool>("check");
    QTest::addColumn<bool>("errorReply");
    QTest::addColumn<QString>("outcome");
    const QString unread = u"rangeError: equality check failed: used length "_s;
    QTest::newRow("a value, checked") << true << false << unread;
    QTest::newRow("a value, unchecked") << false << false << u"value"_s;
    QTest::newRow("the core's error, checked") << true << true << unread;
    QTest::newRow("the core's error, unchecked") << false << true << u"closeStream: "_s;
  }
  void aReplyNotReadToItsEndFailsUnderTheCheck() {
    QFETCH(bool, check);
    QFETCH(bool, errorReply);
    QFETCH(QString, outcome);
    CallRunner::checkWholeRepliesForTests(check);
    // Reads nothing of what the library writes.
    const auto readNothing = [](WireDeserializer&) { return CallFailure::closeStream(); };
    const auto call =
        errorReply ? BridgeEntry::call(CallTask<void>{.id = operation::closeSession,
                                                      .arguments = unknownSession,
                                                      .success = decodeNothing,
                                                      .failure = readNothing})
                   : BridgeEntry::call(
                         CallTask<void>{.id = operation::vaultState, .success = decodeNothing});
    QTRY_VERIFY(call.isDone());
    CallRunner::checkWholeRepliesForTests(true);
    QVERIFY2(outcomeOf(call.value()).startsWith(outcome), qPrintable(outcomeOf(call.value())));
  }

  // Arguments that are not written as they were measured never leave.
  void aCallThatCannotBeWrittenFailsAtOnce() {
    const auto sent = CallRunner::sentIdsForTests();
    int runs = 0;
    const auto call = BridgeEntry::call(CallTask<void>{
        .id = operation::closeSession,
        .arguments = [&runs](WireSerializer& out) {
          for (int i = 0; i <= runs; ++i) encodeU32(out, 1);
          ++runs;
        },
        .success = decodeNothing,
        .failure = decodeApiErrorFailure});
    QVERIFY(call.isDone());
    QCOMPARE(call.value().error().kind(), CallFailure::Kind::callTooLarge);
    QCOMPARE(CallRunner::sentIdsForTests(), sent);
  }
};

}  // namespace quillet::app

QTEST_GUILESS_MAIN(quillet::app::BridgeEntryTest)
#include "bridge_entry_test.moc"
