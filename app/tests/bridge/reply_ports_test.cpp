// Replies reach their call on the UI thread, once, from whatever thread the
// library posts them on, and their bytes go back to the library exactly once
// — read or not (the sanitizer build sees a leak or a second free).
#include "bridge_test_support.h"

#include "bridge/reply_ports.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <atomic>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace quillet::app {
namespace {

std::atomic<int> finalised{0};

// A reply as the library posts it: bytes it owns, freed by the finaliser.
struct LibraryBytes {
  QByteArray bytes;
};

void finalise(void* peer) {
  delete static_cast<LibraryBytes*>(peer);
  finalised.fetch_add(1);
}

bool postHex(q_bridge_port port, const char* hex) {
  auto* reply = new LibraryBytes{testing::fromHex(hex)};
  q_bridge_message message{Q_BRIDGE_MESSAGE_EXTERNAL_TYPED_DATA,
                           Q_BRIDGE_ELEMENT_UNSIGNED_BYTE,
                           reply->bytes.size(),
                           reinterpret_cast<std::uint8_t*>(reply->bytes.data()),
                           reply,
                           finalise};
  return ReplyPorts::post(port, &message);
}

// What the readers of the ports saw.
struct Reads {
  std::map<q_bridge_port, std::shared_ptr<std::vector<QString>>> byPort;
  int total = 0;
  bool allOnUiThread = true;

  q_bridge_port open() {
    auto seen = std::make_shared<std::vector<QString>>();
    const q_bridge_port port = ReplyPorts::open([this, seen](std::span<const std::byte> reply) {
      allOnUiThread = allOnUiThread && QThread::currentThread() == QCoreApplication::instance()->thread();
      seen->push_back(testing::hexOf(reply));
      ++total;
    });
    byPort[port] = seen;
    return port;
  }
  const std::vector<QString>& of(q_bridge_port port) { return *byPort.at(port); }
};

}  // namespace

class ReplyPortsTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { ReplyPorts::startDelivery(); }
  void init() { finalised = 0; }

  void aReplyIsReadOnTheUiThreadAfterThePost() {
    Reads reads;
    const q_bridge_port port = reads.open();
    std::thread library([port] { QVERIFY(postHex(port, "00 05 00 00 00")); });
    library.join();
    // Only queued so far: nothing is read from inside the library's post.
    QCOMPARE(reads.total, 0);
    QTRY_COMPARE(reads.of(port), (std::vector<QString>{"00 05 00 00 00"}));
    QVERIFY(reads.allOnUiThread);
    QTRY_COMPARE(finalised.load(), 1);
  }

  // The library may post while bridge_call_async runs, on the UI thread.
  void aReplyPostedDuringTheCallWaitsForTheEventLoop() {
    Reads reads;
    const q_bridge_port port = reads.open();
    QVERIFY(postHex(port, "03 00 00 00 00"));
    QCOMPARE(reads.total, 0);
    QTRY_COMPARE(reads.total, 1);
    QTRY_COMPARE(finalised.load(), 1);
  }

  void aPortReadsOneReplyAndEveryReplyIsFreed_data() {
    QTest::addColumn<int>("posts");
    QTest::addColumn<bool>("closedFirst");
    QTest::addColumn<int>("reads");
    QTest::newRow("one reply") << 1 << false << 1;
    QTest::newRow("a second reply, freed unread") << 2 << false << 1;
    QTest::newRow("three replies") << 3 << false << 1;
    QTest::newRow("to a closed port") << 1 << true << 0;
  }
  void aPortReadsOneReplyAndEveryReplyIsFreed() {
    QFETCH(int, posts);
    QFETCH(bool, closedFirst);
    QFETCH(int, reads);
    Reads seen;
    const q_bridge_port port = seen.open();
    if (closedFirst) ReplyPorts::close(port);
    for (int i = 0; i < posts; ++i) QVERIFY(postHex(port, "00"));
    QTRY_COMPARE(finalised.load(), posts);
    QCOMPARE(seen.total, reads);
  }

  void aReplyToNoPortIsFreed() {
    QVERIFY(postHex(987654321, "00"));
    QTRY_COMPARE(finalised.load(), 1);
  }

  void repliesFromManyThreadsEachReachTheirPort() {
    Reads reads;
    std::vector<q_bridge_port> ports;
    for (int i = 0; i < 200; ++i) ports.push_back(reads.open());
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
      threads.emplace_back([&ports, t] {
        for (std::size_t i = static_cast<std::size_t>(t); i < ports.size(); i += 8)
          postHex(ports[i], "00 01");
      });
    for (auto& thread : threads) thread.join();
    QTRY_COMPARE(finalised.load(), 200);
    for (const q_bridge_port port : ports) QCOMPARE(reads.of(port).size(), std::size_t{1});
    QVERIFY(reads.allOnUiThread);
  }

  // Last: once the application object is going, no reply is read again.
  void onceDeliveryStopsRepliesAreFreedAtOnce() {
    Reads reads;
    const q_bridge_port port = reads.open();
    ReplyPorts::stopDelivery();
    QVERIFY(postHex(port, "00"));
    QCOMPARE(finalised.load(), 1);
    QCoreApplication::processEvents();
    QCOMPARE(reads.total, 0);
  }
};

}  // namespace quillet::app

QTEST_GUILESS_MAIN(quillet::app::ReplyPortsTest)
#include "reply_ports_test.moc"
