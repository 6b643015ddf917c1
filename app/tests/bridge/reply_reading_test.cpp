// Every way a reply can end a call: its value, the error the core reported,
// or a failure of the call itself, from the reply's bytes alone.
#include "bridge_test_support.h"

#include "bridge/client_codec.h"
#include "bridge/reply_reading.h"

#include <QTest>

#include <variant>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {
namespace {

// Stands in for the core's error type: an error reply holding one u32.
using Reported = std::variant<CallFailure, std::uint32_t>;

// Returns the whole error type, not the bare number, so that readReply can use one type for a
// decoded error and for a CallFailure of its own.
Reported decodeReported(WireDeserializer& in) { return decodeU32(in); }

// Turns every ending into one line of text, so that a table row needs a single expected string
// whether the call gave a value, a reported error or a failure.
template <class Value>
QString describe(const std::expected<Value, Reported>& result, QString (*valueText)(const Value&)) {
  if (result) return valueText(*result);
  if (const auto* failure = std::get_if<CallFailure>(&result.error()))
    return testing::describe(*failure);
  return u"reported %1"_s.arg(std::get<std::uint32_t>(result.error()));
}

QString numberText(const std::uint32_t& n) { return u"value %1"_s.arg(n); }

}  // namespace

class ReplyReadingTest : public QObject {
  Q_OBJECT

private slots:
  // The first byte of a reply says how the call ended; what follows depends on it. Numbers are
  // four bytes, lowest first, so 05 00 00 00 reads as 5.
  void endsTheCallAsTheReplySays_data() {
    QTest::addColumn<QString>("hex");
    QTest::addColumn<bool>("withDecoder");
    QTest::addColumn<QString>("expected");

    // Positions in these messages count from the start of the reply, the leading byte included, so
    // a value begins at position 1.
    const QString missing = u"rangeError: the data ended before the value was complete: "_s;
    QTest::newRow("0, bytes after the value ignored") << u"00 05 00 00 00 FF FF FF"_s << true
                                                      << u"value 5"_s;
    QTest::newRow("0, the value cut short")
        << u"00 05 00"_s << true << missing + u"4 bytes needed at position 1, 2 left"_s;
    QTest::newRow("1 with a decoder") << u"01 02 00 00 00 FF"_s << true << u"reported 2"_s;
    QTest::newRow("1 with a decoder, the error cut short")
        << u"01 02"_s << true << missing + u"4 bytes needed at position 1, 1 left"_s;
    // The list shows the whole reply in decimal, its first byte too: 1C is 28.
    QTest::newRow("1 without a decoder lists the reply's bytes")
        << u"01 1C 00 00 00"_s << false
        << u"noFailureDecoder: an error reply arrived, but the call has no decoder for it: "
           u"[1, 28, 0, 0, 0]"_s;
    QTest::newRow("2") << u"02"_s << true << u"closeStream: the library closed the call's stream"_s;
    // The text's length comes first, 4, then 6F 6F 70 73 for "oops"; the last 00 lies beyond that
    // length and is ignored.
    QTest::newRow("3") << u"03 04 00 00 00 6F 6F 70 73 00"_s << true << u"bridgePanic: oops"_s;
    // C3 opens a two-byte character but 28 cannot continue it, so no byte of the text is valid.
    // Position 1 is where the length starts; the text's own bytes start at 5.
    QTest::newRow("3 not UTF-8")
        << u"03 02 00 00 00 C3 28"_s << false
        << u"formatError: the text at position 1 is not valid UTF-8: its valid part ends after 0 "
           u"of its 2 bytes"_s;
    QTest::newRow("7") << u"07"_s << true << u"unsupportedMessage: Unsupported message (action=7)"_s;
    // Not even the first byte is there, so the reading fails at position 0.
    QTest::newRow("empty") << u""_s << true << missing + u"1 bytes needed at position 0, 0 left"_s;
  }
  void endsTheCallAsTheReplySays() {
    QFETCH(QString, hex);
    QFETCH(bool, withDecoder);
    QFETCH(QString, expected);
    const QByteArray reply = testing::fromHex(qPrintable(hex));
    const auto result = readReply<Reported>(testing::bytesOf(reply), decodeU32,
                                            withDecoder ? decodeReported : nullptr);
    QCOMPARE(describe(result, numberText), expected);
  }

  // Every operation but init_app and core_version reads an error reply as
  // the core's ApiError; a broken one fails the call as any reading does.
  void anErrorReplyHoldsTheCoresError_data() {
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("expected");
    // After the leading 01 come the variant's tag, 3, and its two fields, 5 and 6, four bytes
    // each.
    QTest::newRow("stale payload") << u"01 03 00 00 00 05 00 00 00 06 00 00 00"_s
                                   << u"apiError: ApiError.stalePayload(expected: 5, got: 6)"_s;
    QTest::newRow("a tag past the last variant")
        << u"01 1C 00 00 00"_s << u"notImplemented: variant 28 of ApiError is not implemented"_s;
    // The leading byte and the tag take five bytes, so the first field starts at position 5 and
    // finds two of its four.
    QTest::newRow("cut short")
        << u"01 03 00 00 00 05 00"_s
        << u"rangeError: the data ended before the value was complete: 4 bytes needed at "
           u"position 5, 2 left"_s;
  }
  void anErrorReplyHoldsTheCoresError() {
    QFETCH(QString, hex);
    QFETCH(QString, expected);
    const auto result = readReply(testing::bytesOf(testing::fromHex(qPrintable(hex))), decodeU32,
                                  decodeApiErrorFailure);
    QVERIFY(!result);
    QCOMPARE(testing::describe(result.error()), expected);
    // Holds in both directions: apiError() is non-null for exactly this kind, including the rows
    // where decoding the error itself failed.
    QCOMPARE(result.error().apiError() != nullptr,
             result.error().kind() == CallFailure::Kind::apiError);
  }

  void theCoresErrorIsKeptWhole() {
    const auto result = readReply(
        testing::bytesOf(testing::fromHex("01 03 00 00 00 05 00 00 00 06 00 00 00")), decodeU32,
        decodeApiErrorFailure);
    // The order matters: error() may be called only on a result that holds no value.
    QVERIFY(!result && result.error().apiError());
    const auto* stale = result.error().apiError()->as<ApiError_StalePayload>();
    QVERIFY(stale);
    QCOMPARE(stale->expected(), 5u);
    QCOMPARE(stale->got(), 6u);
  }

  // init_app's reply: nothing to read after the action.
  void aCallWithoutAValue() {
    for (const char* hex : {"00", "00 01 02"})
      QVERIFY(readReply(testing::bytesOf(testing::fromHex(hex)), decodeNothing));
    // A text of length 0 gives an empty message. It matches the null QString() below because
    // QString's comparison treats null and empty as equal.
    const auto panic = readReply(testing::bytesOf(testing::fromHex("03 00 00 00 00")), decodeNothing);
    QVERIFY(!panic);
    QCOMPARE(panic.error(), CallFailure::bridgePanic(QString()));
  }
};

}  // namespace quillet::app

QTEST_GUILESS_MAIN(quillet::app::ReplyReadingTest)
#include "reply_reading_test.moc"
