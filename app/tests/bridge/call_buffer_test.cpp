// A call fails before the library gets it when its arguments cannot go in
// one buffer: more bytes than a call carries, or no buffer from the library.
// Sizes only: the arguments are measured, never written, at those sizes.
#include "bridge_test_support.h"

#include "bridge/call_buffer.h"
#include "bridge/client_codec.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {
namespace {

constexpr std::size_t kMiB = 1 << 20;

// Arguments of exactly `size` bytes (at least 4), made of byte lists that
// all show the same MiB.
ArgumentsWriter argumentsOf(std::size_t size, const QByteArray& mib) {
  return [size, &mib](WireSerializer& out) {
    const auto block = testing::bytesOf(mib);
    std::size_t left = size;
    while (left >= 4 + kMiB + 4) {
      out.put_bytes(block);
      left -= 4 + kMiB;
    }
    while (left > 4 + kMiB) {  // too much for one list, too little for two
      out.put_bool(true);
      --left;
    }
    out.put_bytes(block.first(left - 4));
  };
}

}  // namespace

class CallBufferTest : public QObject {
  Q_OBJECT

private slots:
  void failsBeforeTheLibraryIsCalled_data() {
    QTest::addColumn<qulonglong>("size");
    QTest::addColumn<bool>("answersNull");
    QTest::addColumn<QList<int>>("asked");
    QTest::addColumn<QString>("expected");

    QTest::newRow("one byte more than a call carries")
        << 2147483648ull << false << QList<int>{}
        << u"callTooLarge: the call's arguments take 2147483648 bytes, more than the 2147483647 a "
           u"call can carry"_s;
    QTest::newRow("far more than a call carries")
        << 5'000'000'000ull << false << QList<int>{}
        << u"callTooLarge: the call's arguments take 5000000000 bytes, more than the 2147483647 a "
           u"call can carry"_s;
    // The library is asked for the largest buffer; the stand-in gives none.
    QTest::newRow("all a call carries, no buffer")
        << 2147483647ull << true << QList<int>{2147483647}
        << u"noBuffer: the library gave no buffer of 2147483647 bytes for the call's arguments"_s;
    QTest::newRow("a small call, no buffer")
        << 5ull << true << QList<int>{8}
        << u"noBuffer: the library gave no buffer of 8 bytes for the call's arguments"_s;
  }
  void failsBeforeTheLibraryIsCalled() {
    QFETCH(qulonglong, size);
    QFETCH(bool, answersNull);
    QFETCH(QList<int>, asked);
    QFETCH(QString, expected);
    const QByteArray mib(kMiB, 'm');
    testing::StandInLibrary library;
    library.answersNull = answersNull;
    const auto sent = sendCall(library.exports(), 7, 1, argumentsOf(size, mib));
    QVERIFY(!sent);
    QCOMPARE(testing::describe(sent.error()), expected);
    QCOMPARE(QList<int>(library.asked.begin(), library.asked.end()), asked);
    QVERIFY(library.sent.empty());
  }

  // A writer that writes other bytes the second time is the client's fault:
  // the call does not go, and what it wrote is wiped before the buffer goes
  // back to the library.
  void aWriterThatChangesItsArgumentsSendsNothing() {
    testing::StandInLibrary library;
    int runs = 0;
    const auto sent = sendCall(library.exports(), 7, 1, [&runs](WireSerializer& out) {
      encodeText(out, ++runs == 1 ? u"secret"_s : u"secret!"_s);
    });
    QVERIFY(!sent);
    QCOMPARE(sent.error().kind(), CallFailure::Kind::callTooLarge);
    QVERIFY(library.sent.empty());
    QCOMPARE(library.freed, std::vector<QByteArray>{QByteArray(10, '\0')});
  }

  // A buffer that was filled but never handed over goes back, wiped.
  void aBufferNotHandedOverGoesBackWiped() {
    testing::StandInLibrary library;
    {
      auto buffer = writeCallBuffer(library.exports(), [](WireSerializer& out) {
        encodeText(out, u"passphrase"_s);
      });
      QVERIFY(buffer);
      QCOMPARE(buffer->length(), 14);
      QCOMPARE(buffer->written(), 14);
    }
    QCOMPARE(library.freed, std::vector<QByteArray>{QByteArray(14, '\0')});
    QVERIFY(library.sent.empty());
  }
};

}  // namespace quillet::app

QTEST_GUILESS_MAIN(quillet::app::CallBufferTest)
#include "call_buffer_test.moc"
