// The bridged enums, errors and outcomes on the wire: the examples of their
// layouts read or written byte for byte, every error the library writes read
// back, and the bytes that must fail a read rather than become a value.
#include "bridge_test_support.h"

#include "bridge/api_error.h"
#include "bridge/bridged_enums.h"
#include "bridge/bridged_types.h"

#include <QSet>
#include <QTest>

#include <functional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {
namespace {

// Takes table hex to bytes and back into the form writtenHex produces, upper case with single
// spaces, so that the comparison is about bytes and not about how a row was typed.
QByteArray normalHex(const char* hex) { return testing::fromHex(hex).toHex(' ').toUpper(); }

// One example: its bytes and what checking them found (empty when they read
// or write as the example says).
struct Example {
  // Becomes the name of the data row, so it should be unique within the table for a failure to be
  // found.
  const char* name;
  const char* hex;
  // Holds the typed value and its codec inside a closure, which lets examples of quite different
  // types share one table.
  std::function<QString(const QByteArray&)> check;
};

// Makes an example that decodes the bytes and compares the value. decodeAll also fails on bytes
// left over, so a decoder that stops too early is caught even if its value is right.
template <class T, class Decode>
Example reads(const char* name, const char* hex, T expected, Decode decode) {
  // The expected value and the decoder are captured by copy, because the arguments are gone by the
  // time the check runs.
  return {name, hex, [expected, decode](const QByteArray& bytes) -> QString {
            const auto read = decodeAll(bytes, decode);
            if (!read) return u"the read failed: "_s + QString::fromStdString(read.error().message);
            if (!(*read == expected)) return u"read "_s + textOf(*read) + u", expected "_s + textOf(expected);
            return {};
          }};
}

// Makes an example that encodes the value and compares the bytes. The check ignores the bytes
// handed to it and goes back to the row's hex text, since writtenHex yields text as well.
template <class T, class Encode>
Example writes(const char* name, const char* hex, T value, Encode encode) {
  // Capturing `hex` keeps just the pointer. That holds because the rows pass string literals,
  // which live as long as the program.
  return {name, hex, [value, encode, hex](const QByteArray&) -> QString {
            const QByteArray written = writtenHex([&](quillet::WireSerializer& out) { encode(out, value); });
            if (written != normalHex(hex)) return u"wrote "_s + QString::fromLatin1(written);
            return {};
          }};
}

// Built on first use and then kept, so the reference and the row indexes taken from it stay valid
// for the whole run.
const std::vector<Example>& examples() {
  // The layout can be read off the snapped row: 03 is the variant's tag, 02 the number of spans,
  // then 1, 4 and 6, 9 as their ends, each number in four little-endian bytes. An optional value
  // starts with a single byte instead, 00 for none and 01 before a value. That is why the first
  // undone row has 13 bytes: four for the tag, four for an empty list, four for a zero and one for
  // the missing text.
  static const std::vector<Example> table = {
      reads("ApiError.stalePayload 7, 9", "03 00 00 00 07 00 00 00 09 00 00 00",
            ApiError(ApiError_StalePayload(7, 9)), decodeApiError),
      reads("ApiError.documentRefused encryptedPdf, empty detail", "0F 00 00 00 01 00 00 00 00 00 00 00",
            ApiError(ApiError_DocumentRefused(Refusal_EncryptedPdf(), QString())), decodeApiError),
      reads("ApiError.networkRefused payloadTooLarge 100, 32, empty detail",
            "15 00 00 00 07 00 00 00 64 00 00 00 20 00 00 00 00 00 00 00",
            ApiError(ApiError_NetworkRefused(NetworkRefusal_PayloadTooLarge(100, 32), QString())),
            decodeApiError),
      writes("Refusal.documentTooLarge 80, 64", "05 00 00 00 50 00 00 00 40 00 00 00",
             Refusal(Refusal_DocumentTooLarge(80, 64)), encodeRefusal),
      reads("Kind 18", "12 00 00 00", Kind::custom, decodeKind),
      reads("Scope 3", "03 00 00 00", Scope::always, decodeScope),
      reads("DocumentKind 2", "02 00 00 00", DocumentKind::pdf, decodeDocumentKind),
      reads("ProtectOutcome.snapped with two spans",
            "03 00 00 00 02 00 00 00 01 00 00 00 04 00 00 00 06 00 00 00 09 00 00 00",
            ProtectOutcome(ProtectOutcome_Snapped({Span(1, 4), Span(6, 9)})), decodeProtectOutcome),
      reads("UndoOutcome.undone, nothing in it", "01 00 00 00 00 00 00 00 00 00 00 00 00",
            UndoOutcome(UndoOutcome_Undone({}, 0, std::nullopt)), decodeUndoOutcome),
      writes("ReportSubject.refused a.pdf, 5 bytes, encryptedPdf",
             "01 00 00 00 05 00 00 00 61 2E 70 64 66 05 00 00 00 01 00 00 00",
             ReportSubject(ReportSubject_Refused(u"a.pdf"_s, 5, Refusal_EncryptedPdf())),
             encodeReportSubject),
      writes("ReportSubject.imported session 7", "00 00 00 00 07 00 00 00",
             ReportSubject(ReportSubject_Imported(7)), encodeReportSubject),

      // The other shapes the client reads and writes.
      reads("no ApiError", "00", std::optional<ApiError>(), decodeOptionalApiError),
      reads("an ApiError", "01 04 00 00 00", std::optional<ApiError>(ApiError_VaultLocked()),
            decodeOptionalApiError),
      reads("no Source", "00", std::optional<Source>(), decodeOptionalSource),
      reads("Source.hand", "01 03 00 00 00", std::optional<Source>(Source::hand), decodeOptionalSource),
      reads("TaughtReach.everywhere", "01 01 00 00 00", std::optional<TaughtReach>(TaughtReach::everywhere),
            decodeOptionalTaughtReach),
      reads("two capabilities", "02 00 00 00 03 00 00 00 00 00 00 00",
            QList<ModelCapability>{ModelCapability::reasoning, ModelCapability::text},
            decodeModelCapabilityList),
      reads("no capabilities", "00 00 00 00", QList<ModelCapability>(), decodeModelCapabilityList),
      reads("VaultUnlockOutcome.unlocked 2, 5", "00 00 00 00 02 00 00 00 05 00 00 00",
            VaultUnlockOutcome(VaultUnlockOutcome_Unlocked(2, 5)), decodeVaultUnlockOutcome),
      reads("TurnVia.through", "02 00 00 00 01 00 00 00 61 00 00 00 00",
            TurnVia(TurnVia_Through(u"a"_s, QString())), decodeTurnVia),
      reads("TurnDocument.typed", "01 00 00 00", TurnDocument(TurnDocument_Typed()), decodeTurnDocument),
      reads("UndoOutcome.undone with tokens and an identity",
            "01 00 00 00 02 00 00 00 01 00 00 00 61 01 00 00 00 62 03 00 00 00 01 02 00 00 00 C3 A9",
            UndoOutcome(UndoOutcome_Undone({u"a"_s, u"b"_s}, 3, u"\u00E9"_s)), decodeUndoOutcome),
      writes("no Scope", "00", std::optional<Scope>(), encodeOptionalScope),
      writes("Scope.always", "01 03 00 00 00", std::optional<Scope>(Scope::always), encodeOptionalScope),
      writes("FindingAnswer.protect", "00 00 00 00", FindingAnswer::protect, encodeFindingAnswer),
      writes("FindingAnswer.notSensitive", "02 00 00 00", FindingAnswer::notSensitive, encodeFindingAnswer),
      writes("Kind.taxId", "07 00 00 00", Kind::taxId, encodeKind),
      writes("DocumentKind.docx", "01 00 00 00", DocumentKind::docx, encodeDocumentKind),
      writes("Policy.manual", "02 00 00 00", Policy::manual, encodePolicy),
      writes("EntityKind.custom", "04 00 00 00", EntityKind::custom, encodeEntityKind),
      writes("UserNameKind.company", "03 00 00 00", UserNameKind::company, encodeUserNameKind),
      writes("ReportSubject.refused with an empty name and two fields",
             "01 00 00 00 00 00 00 00 FF FF FF FF 06 00 00 00 D1 07 00 00 D0 07 00 00",
             ReportSubject(ReportSubject_Refused(QString(), 4294967295u, Refusal_TooManyPages(2001, 2000))),
             encodeReportSubject),
  };
  return table;
}

// Every ApiError as the library writes it, copied from the library's own
// table of golden bytes (bridges/native/q_bridge/tests/wire_errors_test.cpp).
struct LibraryBytes {
  // Compared with the text of the value read back, so a variant whose tag is right but whose
  // printed name has drifted is found too.
  const char* name;  // the variant's name on the wire
  ApiError value;
  const char* hex;
};

// The first 28 rows follow the tags in order, from 00 to 1B, which is 27. The last three repeat
// two of those tags with other nested refusals, because the length of a nested refusal decides
// where the detail text after it begins.
const std::vector<LibraryBytes>& libraryErrors() {
  // In the documentRefused row, 0F is the error's tag and 01 the refusal's. That refusal has no
  // fields, so the next four bytes are already the length of the detail, 1, and 64 is its "d".
  // With tooManyPages in its place, two more numbers come before the length.
  static const std::vector<LibraryBytes> table = {
      {"notImplemented", ApiError_NotImplemented(), "00 00 00 00"},
      {"invalidSession", ApiError_InvalidSession(), "01 00 00 00"},
      {"invalidHandle", ApiError_InvalidHandle(), "02 00 00 00"},
      {"stalePayload", ApiError_StalePayload(7, 5), "03 00 00 00 07 00 00 00 05 00 00 00"},
      {"vaultLocked", ApiError_VaultLocked(), "04 00 00 00"},
      {"providerUnavailable", ApiError_ProviderUnavailable(u"ab"_s), "05 00 00 00 02 00 00 00 61 62"},
      {"openSuggestions", ApiError_OpenSuggestions(3), "06 00 00 00 03 00 00 00"},
      {"inputRefused", ApiError_InputRefused(u"r"_s), "07 00 00 00 01 00 00 00 72"},
      {"notFound", ApiError_NotFound(u"r"_s), "08 00 00 00 01 00 00 00 72"},
      {"vaultAbsent", ApiError_VaultAbsent(), "09 00 00 00"},
      {"vaultAlreadyExists", ApiError_VaultAlreadyExists(), "0A 00 00 00"},
      {"storageRefused", ApiError_StorageRefused(u"r"_s), "0B 00 00 00 01 00 00 00 72"},
      {"vaultChangedElsewhere", ApiError_VaultChangedElsewhere(), "0C 00 00 00"},
      {"sessionChangedElsewhere", ApiError_SessionChangedElsewhere(), "0D 00 00 00"},
      {"storagePermissionsKept", ApiError_StoragePermissionsKept(u"r"_s), "0E 00 00 00 01 00 00 00 72"},
      {"documentRefused", ApiError_DocumentRefused(Refusal_EncryptedPdf(), u"d"_s),
       "0F 00 00 00 01 00 00 00 01 00 00 00 64"},
      {"badSpan", ApiError_BadSpan(u"\u00E9"_s), "10 00 00 00 02 00 00 00 C3 A9"},
      {"unknownToken", ApiError_UnknownToken(), "11 00 00 00"},
      {"nothingToSend", ApiError_NothingToSend(), "12 00 00 00"},
      {"payloadRefused", ApiError_PayloadRefused(u"r"_s), "13 00 00 00 01 00 00 00 72"},
      {"sessionWithoutItsDocument", ApiError_SessionWithoutItsDocument(u"r"_s), "14 00 00 00 01 00 00 00 72"},
      {"networkRefused", ApiError_NetworkRefused(NetworkRefusal_Redirected(0), u"d"_s),
       "15 00 00 00 03 00 00 00 00 00 00 00 01 00 00 00 64"},
      {"unsupportedKdfParameters", ApiError_UnsupportedKdfParameters(u"r"_s), "16 00 00 00 01 00 00 00 72"},
      {"trailingVaultData", ApiError_TrailingVaultData(), "17 00 00 00"},
      {"vaultAuthenticationFailed", ApiError_VaultAuthenticationFailed(), "18 00 00 00"},
      {"payloadAlreadySent", ApiError_PayloadAlreadySent(), "19 00 00 00"},
      {"vaultRequired", ApiError_VaultRequired(), "1A 00 00 00"},
      {"betweenColumns", ApiError_BetweenColumns(), "1B 00 00 00"},
      // Nested refusals with fields, and one without before an empty detail.
      {"documentRefused", ApiError_DocumentRefused(Refusal_TooManyPages(2001, 2000), QString()),
       "0F 00 00 00 06 00 00 00 D1 07 00 00 D0 07 00 00 00 00 00 00"},
      {"networkRefused", ApiError_NetworkRefused(NetworkRefusal_NotConnected(), QString()),
       "15 00 00 00 00 00 00 00 00 00 00 00"},
      {"networkRefused", ApiError_NetworkRefused(NetworkRefusal_PayloadTooLarge(600, 512), u"d"_s),
       "15 00 00 00 07 00 00 00 58 02 00 00 00 02 00 00 01 00 00 00 64"},
  };
  return table;
}

// Every refusal, with the bytes the library writes for it (same source).
struct RefusalBytes {
  // Must keep the name `value`, as in LibraryBytes: holdsEveryVariant finds both the tag and the
  // sealed type through it.
  Refusal value;
  const char* hex;
};

// One row for each tag from 0 to 12. These bytes are checked in both directions, unlike those of
// the errors, which are only read.
const std::vector<RefusalBytes>& refusals() {
  // Fields larger than 255 show the byte order. 513 is 2 times 256 plus 1 and so is written 01 02
  // 00 00, and 20000 is 4E20 in hex and so is written 20 4E 00 00.
  static const std::vector<RefusalBytes> table = {
      {Refusal_ScannedPdfNoTextLayer(12), "00 00 00 00 0C 00 00 00"},
      {Refusal_EncryptedPdf(), "01 00 00 00"},
      {Refusal_UnsupportedEncoding(3, 40), "02 00 00 00 03 00 00 00 28 00 00 00"},
      {Refusal_UnreadableStructure(9), "03 00 00 00 09 00 00 00"},
      {Refusal_MalformedDocument(), "04 00 00 00"},
      {Refusal_DocumentTooLarge(26, 25), "05 00 00 00 1A 00 00 00 19 00 00 00"},
      {Refusal_TooManyPages(2001, 2000), "06 00 00 00 D1 07 00 00 D0 07 00 00"},
      {Refusal_TextTooLarge(4), "07 00 00 00 04 00 00 00"},
      {Refusal_CompressionBomb(200), "08 00 00 00 C8 00 00 00"},
      {Refusal_TooManyParts(513, 512), "09 00 00 00 01 02 00 00 00 02 00 00"},
      {Refusal_TookTooLong(20000), "0A 00 00 00 20 4E 00 00"},
      {Refusal_EmptyDocument(), "0B 00 00 00"},
      {Refusal_TextInDisplayForms(33), "0C 00 00 00 21 00 00 00"},
  };
  return table;
}

// Bytes that fail the read: the failure q_wire keeps, never a value.
struct Failure {
  const char* name;
  const char* hex;
  // Returns nothing, so decoders of different types fit one column. The outcome is taken from the
  // deserializer, which keeps the failure.
  std::function<void(quillet::WireDeserializer&)> read;
  quillet::WireFault fault;
  // Must not be null, because the test looks at its first character to decide whether to compare.
  const char* message;  // empty: not checked
};

// Wraps a decoder so that its value is dropped. What a decoder returns after a failed read carries
// no meaning here, and the test goes by the fault alone.
template <class Decode>
std::function<void(quillet::WireDeserializer&)> discarding(Decode decode) {
  return [decode](quillet::WireDeserializer& in) { (void)decode(in); };
}

const std::vector<Failure>& failures() {
  using quillet::WireFault;
  // The rows cover unknown tags, enum indexes out of range, bad UTF-8 and missing bytes, at the
  // top level and nested. Tags and indexes are signed, so FF FF FF FF is reported as -1. In the
  // UTF-8 row the length says one byte and C3 opens a two-byte sequence, so the text is
  // incomplete. The shortened stalePayload has 10 bytes where its tag and two numbers need 12.
  // Where bytes follow an unknown tag, the unknown tag must be reported, not the bytes left
  // unread.
  static const std::vector<Failure> table = {
      {"ApiError tag 28", "1C 00 00 00", discarding(decodeApiError), WireFault::unknown_variant,
       "variant 28 of ApiError is not implemented"},
      {"ApiError tag -1", "FF FF FF FF", discarding(decodeApiError), WireFault::unknown_variant,
       "variant -1 of ApiError is not implemented"},
      {"VaultUnlockOutcome tag 1", "01 00 00 00 02 00 00 00 05 00 00 00", discarding(decodeVaultUnlockOutcome),
       WireFault::unknown_variant, "variant 1 of VaultUnlockOutcome is not implemented"},
      {"Kind 19", "13 00 00 00", discarding(decodeKind), WireFault::enum_out_of_range,
       "Kind has no value with index 19"},
      {"Kind -1", "FF FF FF FF", discarding(decodeKind), WireFault::enum_out_of_range,
       "Kind has no value with index -1"},
      {"a refusal of tag 13 inside documentRefused", "0F 00 00 00 0D 00 00 00 00 00 00 00",
       discarding(decodeApiError), WireFault::unknown_variant, "variant 13 of Refusal is not implemented"},
      {"a network refusal of tag 10 inside networkRefused", "15 00 00 00 0A 00 00 00 00 00 00 00",
       discarding(decodeApiError), WireFault::unknown_variant,
       "variant 10 of NetworkRefusal is not implemented"},
      {"ApiError tag 28 in a snapshot's optional error", "01 1C 00 00 00", discarding(decodeOptionalApiError),
       WireFault::unknown_variant, ""},
      {"Source 4 in an optional Source", "01 04 00 00 00", discarding(decodeOptionalSource),
       WireFault::enum_out_of_range, ""},
      {"a capability of index 4", "01 00 00 00 04 00 00 00", discarding(decodeModelCapabilityList),
       WireFault::enum_out_of_range, ""},
      {"TurnVia tag 3", "03 00 00 00", discarding(decodeTurnVia), WireFault::unknown_variant, ""},
      {"ProtectOutcome tag 5", "05 00 00 00", discarding(decodeProtectOutcome), WireFault::unknown_variant, ""},
      {"a reason that is not UTF-8", "07 00 00 00 01 00 00 00 C3", discarding(decodeApiError),
       WireFault::invalid_utf8, ""},
      {"stalePayload cut short", "03 00 00 00 07 00 00 00 09 00", discarding(decodeApiError),
       WireFault::bytes_missing, ""},
      {"a snapped span cut short", "03 00 00 00 01 00 00 00 01 00 00 00 04 00", discarding(decodeProtectOutcome),
       WireFault::bytes_missing, ""},
  };
  return table;
}

// One data row per table row, by its index.
template <class Row, class NameOf>
void addRows(const std::vector<Row>& rows, NameOf nameOf) {
  QTest::addColumn<int>("row");
  // newRow copies the name, so the temporary text may go at the end of the statement.
  for (std::size_t i = 0; i < rows.size(); ++i) QTest::newRow(qPrintable(nameOf(rows[i]))) << int(i);
}

// Whether the rows' values hold every variant of their sealed type.
template <class Row>
bool holdsEveryVariant(const std::vector<Row>& rows) {
  // A set, because a table may hold one tag several times: the 31 error rows have 28 different
  // tags.
  QSet<qint32> tags;
  for (const Row& row : rows) tags.insert(row.value.tag());
  // The count of alternatives comes from the declared type of the row's `value` at compile time,
  // so there is no number here to keep up to date.
  return tags.size() == qsizetype(std::variant_size_v<typename decltype(Row::value)::Variant>);
}

}  // namespace

// Runs the tables above through the codecs, one data row for each table row. Each slot ending in
// _data fills the rows for the slot of the same name without the ending, and QTest then calls that
// slot once for each of them. The tables are constant and no slot keeps state, so the tests do not
// depend on their order.
class BridgedBytesTest : public QObject {
  Q_OBJECT

 private slots:
  void examplesReadAndWrite_data() {
    addRows(examples(), [](const Example& e) { return QString::fromUtf8(e.name); });
  }
  void examplesReadAndWrite() {
    QFETCH(int, row);
    const Example& example = examples()[std::size_t(row)];
    // The check returns a description instead of failing by itself, because the QTest macros
    // return from the function they stand in and would leave only the closure.
    const QString problem = example.check(testing::fromHex(example.hex));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
  }

  void everyErrorTheLibraryWritesReadsBack_data() {
    // Named by the value's text and not by its wire name, which would give three rows the name
    // networkRefused.
    addRows(libraryErrors(), [](const LibraryBytes& c) { return c.value.toString(); });
  }
  void everyErrorTheLibraryWritesReadsBack() {
    QFETCH(int, row);
    const LibraryBytes& c = libraryErrors()[std::size_t(row)];
    const auto read = decodeAll(testing::fromHex(c.hex), decodeApiError);
    // error() may be called only when there is no value, hence the condition inside the message.
    QVERIFY2(read.has_value(), read ? "" : read.error().message.c_str());
    QCOMPARE(*read, c.value);
    // The bracket closes the name, so a longer name that merely begins with the expected one does
    // not pass.
    QVERIFY(read->toString().startsWith(u"ApiError."_s + QLatin1StringView(c.name) + u'('));
  }
  // Guards the tables rather than the codecs: without it, a new variant could go untested while
  // every existing row still passed.
  void theTablesHoldEveryVariant() {
    QVERIFY(holdsEveryVariant(libraryErrors()));
    QVERIFY(holdsEveryVariant(refusals()));
  }

  void everyRefusalReadsBackAsWritten_data() {
    addRows(refusals(), [](const RefusalBytes& c) { return c.value.toString(); });
  }
  void everyRefusalReadsBackAsWritten() {
    QFETCH(int, row);
    const RefusalBytes& c = refusals()[std::size_t(row)];
    // Written and read against the same fixed bytes. A plain round trip would also pass if the
    // encoder and the decoder shared the same mistake.
    QCOMPARE(writtenHex([&](quillet::WireSerializer& out) { encodeRefusal(out, c.value); }), normalHex(c.hex));
    const auto read = decodeAll(testing::fromHex(c.hex), decodeRefusal);
    QVERIFY2(read.has_value(), read ? "" : read.error().message.c_str());
    QCOMPARE(*read, c.value);
  }
  void unknownTagsAndIndexesFailTheRead_data() {
    addRows(failures(), [](const Failure& c) { return QString::fromUtf8(c.name); });
  }
  void unknownTagsAndIndexesFailTheRead() {
    QFETCH(int, row);
    const Failure& c = failures()[std::size_t(row)];
    // decodeAll needs a decoder that returns a value, so this one returns a dummy 0. It would come
    // back only if the read had not failed, which the next check rules out.
    const auto read = decodeAll(testing::fromHex(c.hex), [&](quillet::WireDeserializer& in) {
      c.read(in);
      return 0;
    });
    QVERIFY(!read.has_value());
    // Compared as numbers, which QTest can print when they differ.
    QCOMPARE(int(read.error().fault), int(c.fault));
    // Rows with an empty message settle for the kind of fault.
    if (*c.message) QCOMPARE(QString::fromStdString(read.error().message), QString::fromLatin1(c.message));
  }

  // The core counts a leading byte order mark as a character of the text.
  void aTextKeepsItsLeadingByteOrderMark() {
    // Tag 7 is inputRefused, and the text is 4 bytes long: EF BB BF is the mark and 61 is "a". The
    // result must have two characters. A reader that dropped the mark would return "a", and every
    // position counted by the core would then be off by one.
    const auto read = decodeAll(testing::fromHex("07 00 00 00 04 00 00 00 EF BB BF 61"), decodeApiError);
    QVERIFY(read.has_value());
    QCOMPARE(*read, ApiError(ApiError_InputRefused(u"\uFEFFa"_s)));
  }
};

}  // namespace quillet::app

// Stands outside the namespace because it defines the program's main, hence the qualified class
// name. These tests need no GUI application.
QTEST_GUILESS_MAIN(quillet::app::BridgedBytesTest)
#include "bridged_bytes_test.moc"
