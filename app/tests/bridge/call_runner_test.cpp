// An asynchronous call's reply is read on the library's thread that posts
// it, and only its value reaches the UI thread, where the call ends; a
// waiter whose object is gone never runs. The library here is a stand-in
// that keeps the calls, and the test posts their replies as the library's
// threads do.
#include "bridge_test_support.h"

#include "bridge/call_runner.h"
#include "bridge/client_codec.h"
#include "bridge/reply_ports.h"

#include "bridge_library.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {
namespace {

using testing::PostedReplies;

// The threads the success decoder below ran on.
std::mutex decodersLock;
std::vector<std::thread::id> decoderThreads;

std::uint32_t decodeU32NotingThread(WireDeserializer& in) {
  {
    std::lock_guard lock(decodersLock);
    decoderThreads.push_back(std::this_thread::get_id());
  }
  return decodeU32(in);
}

std::vector<std::thread::id> decodedOn() {
  std::lock_guard lock(decodersLock);
  return decoderThreads;
}

BridgeLibrary libraryOf(const testing::StandInLibrary& standIn) {
  const CallExports exports = standIn.exports();
  BridgeLibrary library{};
  library.buffer_new = exports.bufferNew;
  library.buffer_free = exports.bufferFree;
  library.call_async = exports.callAsync;
  return library;
}

Pending<CallResult<quint32>> aCall(const BridgeLibrary& library) {
  return CallRunner().run(library, CallTask<quint32>{.id = 7,
                                                     .success = decodeU32NotingThread,
                                                     .failure = decodeApiErrorFailure});
}

// Posts `hex` from a thread of its own, as the library does; that thread's id.
std::thread::id postFromAnotherThread(q_bridge_port port, const char* hex) {
  std::thread library([port, hex] { PostedReplies::post(port, hex); });
  const std::thread::id id = library.get_id();
  library.join();
  return id;
}

}  // namespace

class CallRunnerTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { ReplyPorts::startDelivery(); }
  void init() {
    PostedReplies::resetCount();
    std::lock_guard lock(decodersLock);
    decoderThreads.clear();
  }
  void cleanup() { CallRunner::checkWholeRepliesForTests(false); }

  void aReplyIsReadOnTheLibrarysThreadAndEndsItsCallOnTheUiThread() {
    testing::StandInLibrary standIn;
    const auto call = aCall(libraryOf(standIn));
    QCOMPARE(standIn.sent.size(), std::size_t{1});
    QObject context;
    std::optional<CallResult<quint32>> ended;
    bool endedOnUiThread = false;
    call.then(&context, [&](const CallResult<quint32>& result) {
      ended = result;
      endedOnUiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
    });

    const std::thread::id library = postFromAnotherThread(standIn.sent[0].port, "00 2A 00 00 00");
    // Read, and its bytes given back, before the UI thread has turned.
    QCOMPARE(decodedOn(), std::vector<std::thread::id>{library});
    QCOMPARE(PostedReplies::givenBack(), 1);
    QVERIFY(!call.isDone());

    QTRY_VERIFY(ended.has_value());
    QCOMPARE(testing::outcomeOf(*ended), u"value"_s);
    QCOMPARE(**ended, 42u);
    QVERIFY(endedOnUiThread);
  }

  void nothingRunsForAContextThatIsGone() {
    testing::StandInLibrary standIn;
    const auto call = aCall(libraryOf(standIn));
    auto context = std::make_unique<QObject>();
    bool ran = false;
    call.then(context.get(), [&ran](const CallResult<quint32>&) { ran = true; });
    context.reset();

    postFromAnotherThread(standIn.sent[0].port, "00 2A 00 00 00");
    QCOMPARE(PostedReplies::givenBack(), 1);
    QTRY_VERIFY(call.isDone());
    QCoreApplication::processEvents();
    QVERIFY(!ran);
  }

  // The tests' check that a reply is read to its last byte is taken when
  // the call is sent: the thread that reads the reply reads no switch the
  // UI thread may be turning meanwhile.
  void theWholeReplyCheckIsTheOneTheCallWasSentWith_data() {
    QTest::addColumn<bool>("atSend");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("outcome");
    const QString leftOver = u"rangeError: equality check failed: used length "_s;
    const QString value = u"00 2A 00 00 00 FF"_s;
    const QString coresError = u"01 03 00 00 00 05 00 00 00 06 00 00 00 FF"_s;
    QTest::newRow("a value, checked when sent") << true << value << leftOver;
    QTest::newRow("a value, unchecked when sent") << false << value << u"value"_s;
    QTest::newRow("the core's error, checked when sent") << true << coresError << leftOver;
    QTest::newRow("the core's error, unchecked when sent")
        << false << coresError << u"apiError: ApiError.stalePayload(expected: 5, got: 6)"_s;
  }
  void theWholeReplyCheckIsTheOneTheCallWasSentWith() {
    QFETCH(bool, atSend);
    QFETCH(QString, hex);
    QFETCH(QString, outcome);
    testing::StandInLibrary standIn;
    CallRunner::checkWholeRepliesForTests(atSend);
    const auto call = aCall(libraryOf(standIn));
    CallRunner::checkWholeRepliesForTests(!atSend);

    postFromAnotherThread(standIn.sent[0].port, qPrintable(hex));
    QTRY_VERIFY(call.isDone());
    const QString ended = testing::outcomeOf(call.value());
    QVERIFY2(ended.startsWith(outcome), qPrintable(ended));
  }
};

}  // namespace quillet::app

QTEST_GUILESS_MAIN(quillet::app::CallRunnerTest)
#include "call_runner_test.moc"
