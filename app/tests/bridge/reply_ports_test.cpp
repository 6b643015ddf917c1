// Replies are decoded on whatever thread the library posts them on and reach
// their call on the UI thread, once; their bytes go back to the library
// exactly once, as soon as they are decoded or at once when nobody will read
// them (the sanitizer build sees a leak or a second free).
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

using testing::PostedReplies;

// A reply's bytes as hex, with the thread that decoded them.
struct HexReply final : ReplyPorts::Decoded {
  QString hex;
  std::thread::id decodedOn;
};

bool onUiThread() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }

// What the ports' two halves saw.
struct Reads {
  // Per port: the replies its finisher took, and the thread that decoded them.
  struct Port {
    std::vector<QString> hexes;
    std::thread::id decodedOn;
  };
  std::map<q_bridge_port, std::shared_ptr<Port>> byPort;
  std::atomic<int> decoded{0};
  int total = 0;
  bool allOnUiThread = true;

  q_bridge_port open() {
    auto seen = std::make_shared<Port>();
    const q_bridge_port port = ReplyPorts::open(
        [this](std::span<const std::byte> reply) -> std::unique_ptr<ReplyPorts::Decoded> {
          decoded.fetch_add(1);
          auto read = std::make_unique<HexReply>();
          read->hex = testing::hexOf(reply);
          read->decodedOn = std::this_thread::get_id();
          return read;
        },
        [this, seen](std::unique_ptr<ReplyPorts::Decoded> value) {
          auto& read = static_cast<HexReply&>(*value);
          allOnUiThread = allOnUiThread && onUiThread();
          seen->hexes.push_back(read.hex);
          seen->decodedOn = read.decodedOn;
          ++total;
        });
    byPort[port] = seen;
    return port;
  }
  const std::vector<QString>& of(q_bridge_port port) { return byPort.at(port)->hexes; }
  std::thread::id decoderOf(q_bridge_port port) { return byPort.at(port)->decodedOn; }
};

}  // namespace

class ReplyPortsTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { ReplyPorts::startDelivery(); }
  void init() { PostedReplies::resetCount(); }

  // The library's thread decodes, and gives the bytes back, before the UI
  // thread sees anything of the reply.
  void aReplyIsDecodedWhereItIsPostedAndFinishedOnTheUiThread() {
    Reads reads;
    const q_bridge_port port = reads.open();
    std::thread library([port] { QVERIFY(PostedReplies::post(port, "00 05 00 00 00")); });
    const std::thread::id libraryThread = library.get_id();
    library.join();
    QCOMPARE(reads.decoded.load(), 1);
    QCOMPARE(PostedReplies::givenBack(), 1);
    QCOMPARE(reads.total, 0);
    QTRY_COMPARE(reads.of(port), (std::vector<QString>{"00 05 00 00 00"}));
    QVERIFY(reads.decoderOf(port) == libraryThread);
    QVERIFY(reads.allOnUiThread);
  }

  // The library may post while bridge_call_async runs, on the UI thread: the
  // reply is decoded there and then, and finished from the event loop.
  void aReplyPostedDuringTheCallWaitsForTheEventLoop() {
    Reads reads;
    const q_bridge_port port = reads.open();
    QVERIFY(PostedReplies::post(port, "03 00 00 00 00"));
    QCOMPARE(reads.decoded.load(), 1);
    QCOMPARE(PostedReplies::givenBack(), 1);
    QCOMPARE(reads.total, 0);
    QTRY_COMPARE(reads.total, 1);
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
    for (int i = 0; i < posts; ++i) QVERIFY(PostedReplies::post(port, "00"));
    // Every reply is given back within its post, read or not.
    QCOMPARE(PostedReplies::givenBack(), posts);
    QCOMPARE(seen.decoded.load(), reads);
    QTRY_COMPARE(seen.total, reads);
    QCoreApplication::processEvents();
    QCOMPARE(seen.total, reads);
  }

  // A port closed after its reply was decoded, before the UI thread took
  // it: the value is dropped and nothing is finished.
  void aPortClosedWhileItsValueIsQueuedFinishesNothing() {
    Reads reads;
    const q_bridge_port port = reads.open();
    std::thread library([port] { PostedReplies::post(port, "00 01"); });
    library.join();
    QCOMPARE(reads.decoded.load(), 1);
    ReplyPorts::close(port);
    QCoreApplication::processEvents();
    QCOMPARE(reads.total, 0);
    QCOMPARE(PostedReplies::givenBack(), 1);
  }

  void aReplyToNoPortIsFreed() {
    QVERIFY(PostedReplies::post(987654321, "00"));
    QCOMPARE(PostedReplies::givenBack(), 1);
  }

  void repliesFromManyThreadsEachReachTheirPort() {
    Reads reads;
    std::vector<q_bridge_port> ports;
    for (int i = 0; i < 200; ++i) ports.push_back(reads.open());
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
      threads.emplace_back([&ports, t] {
        for (std::size_t i = static_cast<std::size_t>(t); i < ports.size(); i += 8)
          PostedReplies::post(ports[i], "00 01");
      });
    for (auto& thread : threads) thread.join();
    QCOMPARE(PostedReplies::givenBack(), 200);
    QTRY_COMPARE(reads.total, 200);
    for (const q_bridge_port port : ports) QCOMPARE(reads.of(port), std::vector<QString>{"00 01"});
    QVERIFY(reads.allOnUiThread);
  }

  // Last: once the application object is going, no reply is decoded or
  // finished again.
  void onceDeliveryStopsRepliesAreFreedAtOnce() {
    Reads reads;
    const q_bridge_port port = reads.open();
    ReplyPorts::stopDelivery();
    QVERIFY(PostedReplies::post(port, "00"));
    QCOMPARE(PostedReplies::givenBack(), 1);
    QCoreApplication::processEvents();
    QCOMPARE(reads.decoded.load(), 0);
    QCOMPARE(reads.total, 0);
  }
};

}  // namespace quillet::app

QTEST_GUILESS_MAIN(quillet::app::ReplyPortsTest)
#include "reply_ports_test.moc"
