// The client's plain shapes on the wire: arguments as the library receives
// them in its buffer, and values as the client reads them from a reply, with
// the failure each malformed value ends the call with.
#include "bridge_test_support.h"

#include "bridge/bridged_wire.h"
#include "bridge/client_codec.h"
#include "bridge/reply_reading.h"

#include <QTest>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {
// Reads a value and says what it read.
using ValueReader = std::function<QString(WireDeserializer&)>;
}  // namespace quillet::app

// QTest keeps column values in a QVariant, which needs both function types known as metatypes. The
// macro works only at global scope, so the namespace is closed around it, and ValueReader has to
// be declared before it.
Q_DECLARE_METATYPE(quillet::app::ArgumentsWriter)
Q_DECLARE_METATYPE(quillet::app::ValueReader)

namespace quillet::app {

using testing::fromHex;
using testing::hexOf;

class ClientCodecTest : public QObject {
  Q_OBJECT

private slots:
  // "hex" is just the bytes the arguments take, while "length" is the size asked of the library:
  // never below 8 here, and the exact size once the arguments need more.
  void writesArgumentsIntoTheLibrarysBuffer_data() {
    QTest::addColumn<ArgumentsWriter>("write");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<int>("length");

    const QString loneSurrogate = u"a"_s + QChar(0xD800) + u"b"_s;
    QTest::newRow("the empty text") << ArgumentsWriter([](WireSerializer& out) {
      encodeText(out, QString());
    }) << u"00 00 00 00"_s << 8;
    // The count is in UTF-8 bytes, not characters: é is one character but counts 2.
    QTest::newRow("é") << ArgumentsWriter([](WireSerializer& out) { encodeText(out, u"é"_s); })
                       << u"02 00 00 00 C3 A9"_s << 8;
    QTest::newRow("optional u32 absent") << ArgumentsWriter([](WireSerializer& out) {
      encodeOptionalU32(out, std::nullopt);
    }) << u"00"_s << 8;
    QTest::newRow("optional u32 5") << ArgumentsWriter([](WireSerializer& out) {
      encodeOptionalU32(out, 5);
    }) << u"01 05 00 00 00"_s << 8;
    // The list count takes 4 bytes, "a" takes 4 + 1 and the empty text 4, so 13 in all.
    QTest::newRow("the list \"a\", \"\"") << ArgumentsWriter([](WireSerializer& out) {
      encodeTextList(out, {u"a"_s, u""_s});
    }) << u"02 00 00 00 01 00 00 00 61 00 00 00 00"_s << 13;
    // The replacement takes 3 bytes, so the count must be 1 + 3 + 1 = 5. Counting before replacing
    // would make it disagree with the bytes that follow.
    QTest::newRow("a lone surrogate is EF BF BD, counted")
        << ArgumentsWriter([loneSurrogate](WireSerializer& out) { encodeText(out, loneSurrogate); })
        << u"05 00 00 00 61 EF BF BD 62"_s << 9;
    QTest::newRow("no arguments") << ArgumentsWriter([](WireSerializer&) {}) << u""_s << 8;
    QTest::newRow("two u32 fill the smallest buffer") << ArgumentsWriter([](WireSerializer& out) {
      encodeU32(out, 1), encodeU32(out, 2);
    }) << u"01 00 00 00 02 00 00 00"_s << 8;
    // 0x64 is 100, and with the 4 bytes of the count the buffer comes to 104.
    QTest::newRow("a 100-byte list") << ArgumentsWriter([](WireSerializer& out) {
      encodeBytes(out, QByteArray(100, '\x7A'));
    }) << u"64 00 00 00"_s + u" 7A"_s.repeated(100) << 104;
  }
  void writesArgumentsIntoTheLibrarysBuffer() {
    QFETCH(ArgumentsWriter, write);
    QFETCH(QString, hex);
    QFETCH(int, length);
    testing::StandInLibrary library;
    QVERIFY(sendCall(library.exports(), 54, 77, write));
    // One request only: the size is known before the library is asked, so the buffer never has to
    // grow.
    QCOMPARE(library.asked, std::vector<std::int32_t>{length});
    QCOMPARE(library.sent.size(), std::size_t{1});
    const testing::SentCall& call = library.sent[0];
    QCOMPARE(call.id, 54);
    QCOMPARE(call.port, 77);
    QCOMPARE(call.length, length);
    QCOMPARE(hexOf(call.buffer.first(call.written)), hex);
    // Whatever the arguments leave unused must be zero: é fills 6 of its 8 bytes, and the last 2
    // are checked here.
    QCOMPARE(call.buffer.sliced(call.written), QByteArray(length - call.written, '\0'));
    // A buffer that was sent belongs to the library from then on, so the client must not give it
    // back as well.
    QVERIFY(library.freed.empty());
  }

  // The rows leave out the reply's first byte, which the test puts in front; that is why the first
  // value's position is 1 in the messages.
  void readsValuesFromAReply_data() {
    QTest::addColumn<QString>("hex");
    QTest::addColumn<ValueReader>("read");
    QTest::addColumn<QString>("expected");

    // Giving the size in UTF-16 units makes characters visible that would not show in the printed
    // text.
    const ValueReader text = [](WireDeserializer& in) {
      const QString t = decodeText(in);
      return u"[%1] of %2 units"_s.arg(t).arg(t.size());
    };
    const ValueReader kind = [](WireDeserializer& in) {
      return QString::number(in.read_enum("Kind", 19));
    };
    QTest::newRow("bool 02 is true")
        << u"02"_s << ValueReader([](WireDeserializer& in) {
             return decodeBool(in) ? u"true"_s : u"false"_s;
           })
        << u"true"_s;
    QTest::newRow("four FF are the u32 maximum")
        << u"FF FF FF FF"_s
        << ValueReader([](WireDeserializer& in) { return QString::number(decodeU32(in)); })
        << u"4294967295"_s;
    QTest::newRow("eight FF are the u64 maximum")
        << u"FF FF FF FF FF FF FF FF"_s
        << ValueReader([](WireDeserializer& in) { return QString::number(decodeU64(in)); })
        << u"18446744073709551615"_s;
    QTest::newRow("C3 alone") << u"01 00 00 00 C3"_s << text
                              << u"formatError: the text at position 1 is not valid UTF-8: its "
                                 u"valid part ends after 0 of its 1 bytes"_s;
    // These bytes would be U+D800, which UTF-8 does not allow. Reading refuses them, whereas
    // writing replaces a lone surrogate.
    QTest::newRow("ED A0 80, a surrogate") << u"03 00 00 00 ED A0 80"_s << text
                                           << u"formatError: the text at position 1 is not valid "
                                              u"UTF-8: its valid part ends after 0 of its 3 bytes"_s;
    // Reading the u32 afterwards shows that the empty list used up its 4 count bytes and no more:
    // 0x2A is 42.
    QTest::newRow("list count -1 is empty, the next u32 read right")
        << u"FF FF FF FF 2A 00 00 00"_s << ValueReader([](WireDeserializer& in) {
             const QList<QString> list = readList(in, 4, [&in] { return decodeText(in); });
             return u"%1 texts, then %2"_s.arg(list.size()).arg(decodeU32(in));
           })
        << u"0 texts, then 42"_s;
    // Unlike the list above, a text with a negative count ends in an error instead of being taken
    // as empty.
    QTest::newRow("text count -1") << u"FF FF FF FF 61"_s << text
                                   << u"rangeError: length -1 at position 1 is out of range for "
                                      u"a list"_s;
    QTest::newRow("text count past the end")
        << u"02 00 00 00 61"_s << text
        << u"rangeError: the data ended before the value was complete: a count of 2 at position "
           u"1 needs more than the 1 bytes left"_s;
    // A decoder that drops a leading byte order mark would return 1 unit here and change the
    // user's text.
    QTest::newRow("EF BB BF 61 keeps its U+FEFF")
        << u"04 00 00 00 EF BB BF 61"_s << text << u"[\uFEFFa] of 2 units"_s;
    QTest::newRow("index 18 of a 19-value enum") << u"12 00 00 00"_s << kind << u"18"_s;
    QTest::newRow("index 19 of a 19-value enum") << u"13 00 00 00"_s << kind
                                                 << u"rangeError: Kind has no value with index 19"_s;
    // The index is read as signed, so the lower bound needs its own check besides the upper one.
    QTest::newRow("index -1 of an enum") << u"FF FF FF FF"_s << kind
                                         << u"rangeError: Kind has no value with index -1"_s;
    // 0x1C is 28, the first tag past the 28 known ones, 0 to 27.
    QTest::newRow("an unknown tag names type and tag")
        << u"1C 00 00 00"_s << ValueReader([](WireDeserializer& in) {
             return QString::number(in.read_tag("ApiError", 28));
           })
        << u"notImplemented: variant 28 of ApiError is not implemented"_s;
  }
  void readsValuesFromAReply() {
    QFETCH(QString, hex);
    QFETCH(ValueReader, read);
    QFETCH(QString, expected);
    // The leading 00 marks a reply that carries a value; readReply takes it off before the reader
    // runs.
    const QByteArray reply = fromHex(qPrintable(u"00 "_s + hex));
    const auto value = readReply(testing::bytesOf(reply), read);
    // A value and a described failure are both compared as text, so a single column can expect
    // either.
    QCOMPARE(value ? *value : testing::describe(value.error()), expected);
  }
};

}  // namespace quillet::app

QTEST_GUILESS_MAIN(quillet::app::ClientCodecTest)
#include "client_codec_test.moc"
