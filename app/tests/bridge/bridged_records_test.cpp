// The bridged records: bytes the library writes read back field by field to
// the last byte, settings written back as the core reads them, and records
// that are equal when one is a copy of the other but not when two reads of
// the same bytes hold lists.
#include "bridge_test_support.h"

#include "bridge/bridged_records.h"
#include "bridge/record_readings.h"
#include "bridge/settings_copies.h"

#include <QTest>

#include <optional>
#include <type_traits>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

// A list field is handed out read-only.
static_assert(std::is_same_v<decltype(std::declval<const Finding&>().claimedBy()), const QList<QString>&>);

namespace {

// span 0..2, protected, token "T", person, general rule, not by you, reason
// "r", page 1 paragraph 1
const QByteArray markHex = wire({"00 00 00 00 02 00 00 00", "00 00 00 00", "01", str("T"), "00 00 00 00",
                                 "00 00 00 00", "00", str("r"), "01 01 00 00 00 01 00 00 00"});
// The same mark as markHex, built by hand. Tests compare it with the document's marks, the marks
// of the entered text and a mark read alone, so a change to one of the two constants must be made
// in the other as well.
const Mark mark(Span(0, 2), MarkState::protected_, u"T"_s, Kind::person, Source::generalRule, false, u"r"_s,
                Place(1, 1));

// Two optionals in a row. The leading 01 says a payload is present, and the two 00 bytes near the
// end are its absent session and absent answer page token. The last 01 opens the payload handle 7,
// 2, 3, which is a field of the workspace and not of the payload.
const QByteArray payloadHex = wire({"01", str("T\fx"), "01 00 00 00", "00 00 00 00", "01 00 00 00",
                                    "02 00 00 00 02 00 00 00", "01 00 00 00", "00 00 00 00 01 00 00 00", "00",
                                    "00", "01", "07 00 00 00 02 00 00 00 03 00 00 00"});

// The small workspace the library's own tests write: a two-letter document
// "Al" with one protected place, its finding, its token, one answer, and a
// payload that crosses a page; `payload` and `trouble` are the last pieces.
QByteArray smallWorkspace(const QByteArray& payload, const QByteArray& trouble) {
  // The fields carry no names on the wire, so a piece left out or moved shifts everything after
  // it. Numbers are little-endian, so 05 00 00 00 is revision 5. The `payload` piece must cover
  // both the payload and its handle: without a payload it is still two bytes, 00 00.
  return wire({
      "05 00 00 00", "02 00 00 00", "01", str("p"), "03 00 00 00",
      "01 00 00 00",  // on import
      "01 00 00 00", "00 00 00 00", "00 00 00 00", "02 00 00 00", "01 00 00 00", "01",
      // one finding: 1, 0..2, email, language pack, not decided by you, "x",
      // protected, claimed by nobody, no place, one place; its kind and
      // source differ, each a value the other could hold
      "01 00 00 00", "01 00 00 00", "00 00 00 00 02 00 00 00", "02 00 00 00", "01 00 00 00", "00", str("x"),
      "00 00 00 00", "00 00 00 00", "00", "01 00 00 00",
      // the document: "Al", one mark, "a.txt", txt, two pages
      str("Al"), "01 00 00 00", markHex, str("a.txt"), "00 00 00 00", "02 00 00 00",
      // one token: "T", person, conversation, general rule, not by you, "r"
      "01 00 00 00", str("T"), "00 00 00 00", "01 00 00 00", "00 00 00 00", "00", str("r"),
      payload,
      "02 00 00 00",                                       // unlocked
      "01 00 00 00", "04 00 00 00",                        // answer 4
      str("Al"), "02 00 00 00", "01 00 00 00", markHex,    // entered text
      trouble,
      str("de"),                                           // the pack
  });
}

// The settings as the core keeps them by default, with a vault location.
const QByteArray settingsHex = wire({"32 00 00 00", "01 01 00 01", "14 00 00 00", "0F 00 00 00", str("de"),
                                     str("en"), "00", "01", "01", str("/home/a")});

// A home snapshot of a locked vault, with one pack, no provider and one kind.
const QByteArray homeHex =
    wire({"09 00 00 00", "01 00 00 00", "00 00 00 00", "00 00 00 00", "00 00 00 00", "01 00 00 00",
          str("de-DE"), str("Deutsch"), str("de"), str("1"), "01 00 00 00", str("IBAN"), str("a"), "02 00 00 00",
          "03 00 00 00", "00 00 00 00", settingsHex, "01 00 00 00", "0C 00 00 00", str("Client"), "00"});

// Chosen to differ from the finding inside smallWorkspace: another kind, source and state, the
// decided flag set, and two claiming names where the other has an empty list.
const QByteArray findingHex = wire({"07 00 00 00", "03 00 00 00 09 00 00 00", "00 00 00 00", "02 00 00 00", "01",
                                    str("r"), "01 00 00 00", "02 00 00 00", str("Ann"), str("Bo"), "00",
                                    "02 00 00 00"});

// Runs a decoder over the whole of a hex string and hands back the record itself. decodeAll also
// refuses bytes left over, so each test that uses this helper checks the record's full length too.
template <class Decode>
auto decoded(const QByteArray& hex, Decode decode) {
  // QVERIFY returns from its function without a value, so it can't be used in a helper that
  // returns a record. A fixture that can't be read therefore ends the whole test program through
  // qFatal, with the decoder's message.
  auto read = decodeAll(testing::fromHex(hex), decode);
  if (!read) qFatal("the read failed: %s", read.error().message.c_str());
  return *std::move(read);
}

// The way back from a Settings to bytes, as hex text. Compare the result only with text that went
// through normalHex, since the comparison is on characters and not on bytes.
QByteArray encodedHex(const Settings& settings) {
  return writtenHex([&](quillet::WireSerializer& out) { encodeSettings(out, settings); });
}

// Turns hex into bytes and back so that spacing and letter case no longer depend on how the pieces
// were joined. toHex writes 0f in small letters, and toUpper makes it 0F.
QByteArray normalHex(const QByteArray& hex) { return testing::fromHex(hex).toHex(' ').toUpper(); }

// A turn in which only the chat, the kept label and the answer text vary. Both segment lists stay
// empty even when there is an answer text, so keptEntryAnswered has to find the answer in the
// text.
TurnRow turn(quint32 chat, std::optional<QString> kept, QString answerText) {
  return TurnRow(TurnVia_Pasted(), TurnDocument_Typed(), chat, std::move(kept), u"q"_s, std::move(answerText), {},
                 {}, 0, {});
}

}  // namespace

// Qt Test calls the private slots by itself. A slot whose name ends in _data fills the table for
// the slot of the same name without that ending, which then runs once for each row, so the two
// must be renamed together. The slots share no members; each reads its own bytes.
class BridgedRecordsTest : public QObject {
  Q_OBJECT

 private slots:
  void aSmallWorkspaceReadsFieldByField() {
    const auto s = decoded(smallWorkspace(payloadHex, "00"), decodeWorkspaceSnapshot);
    QCOMPARE(s.revision(), 5u);
    QCOMPARE(s.session(), 2u);
    QCOMPARE(s.profile(), u"p"_s);
    QCOMPARE(s.documentRevision(), 3u);
    QCOMPARE(s.scanOrigin(), ScanOrigin::onImport);
    QCOMPARE(s.protectedAutomatically(), 1u);
    QCOMPARE(s.protectedByYou(), 0u);
    QCOMPARE(s.needYourWord(), 0u);
    QCOMPARE(s.normal(), 2u);
    QCOMPARE(s.tokenCount(), 1u);
    QVERIFY(s.canUndo());

    // The size is checked before first() is called, because first() must not be called on an empty
    // list. A failed QCOMPARE leaves the slot at once, so the lines below can rely on one finding
    // being there.
    QCOMPARE(s.findings().size(), 1);
    const Finding& finding = s.findings().first();
    QCOMPARE(finding.id(), 1u);
    QCOMPARE(finding.span(), Span(0, 2));
    QCOMPARE(finding.kind(), Kind::email);
    QCOMPARE(finding.source(), Source::languagePack);
    QVERIFY(!finding.decidedByYou());
    QCOMPARE(finding.reason(), u"x"_s);
    QCOMPARE(finding.state(), MarkState::protected_);
    QVERIFY(finding.claimedBy().isEmpty());
    QVERIFY(!finding.place().has_value());
    QCOMPARE(finding.placeCount(), 1u);

    QCOMPARE(s.document().text(), u"Al"_s);
    // Comparing with a whole one-element list checks the number of marks and each compared part of
    // the mark in one step.
    QCOMPARE(s.document().marks(), QList<Mark>{mark});
    QCOMPARE(s.document().name(), u"a.txt"_s);
    QCOMPARE(s.document().kind(), DocumentKind::txt);
    QCOMPARE(s.document().pages(), 2u);

    QCOMPARE(s.tokens().size(), 1);
    const TokenRow& token = s.tokens().first();
    QCOMPARE(token.token(), u"T"_s);
    QCOMPARE(token.kind(), Kind::person);
    QCOMPARE(token.scope(), Scope::conversation);
    QCOMPARE(token.source(), Source::generalRule);
    QVERIFY(!token.decidedByYou());
    QCOMPARE(token.detail(), u"r"_s);

    // This must come before the dereference below, since reading an empty optional is undefined.
    QVERIFY(s.payload().has_value());
    const PayloadView& payload = *s.payload();
    QCOMPARE(payload.text(), u"T\fx"_s);
    QCOMPARE(payload.tokens(), 1u);
    QCOMPARE(payload.openSuggestions(), 0u);
    QCOMPARE(payload.pageEdges(), QList<PageEdge>{PageEdge(2, 2)});
    QCOMPARE(payload.kindTallies(), QList<KindTally>{KindTally(Kind::person, 1)});
    QVERIFY(!payload.session().has_value());
    QVERIFY(!payload.answerPageToken().has_value());
    // Checked once as a whole and then part by part. The whole comparison alone would not show
    // whether the accessors return the right parts; 7, 2 and 3 all differ, so two swapped
    // accessors would be caught.
    QCOMPARE(s.payloadHandle(), PayloadHandle(7, 2, 3));
    QCOMPARE(s.payloadHandle()->payload(), 7u);
    QCOMPARE(s.payloadHandle()->session(), 2u);
    QCOMPARE(s.payloadHandle()->revision(), 3u);

    QCOMPARE(s.vaultState(), VaultState::unlocked);
    QCOMPARE(s.answers(), QList<AnswerId>{AnswerId(4)});
    QCOMPARE(s.entered().text(), u"Al"_s);
    // The request starts at 2, which is the length of the entered text "Al", so the start may lie
    // at the very end of the text.
    QCOMPARE(s.entered().requestStart(), 2u);
    QCOMPARE(s.entered().marks(), QList<Mark>{mark});
    QVERIFY(!s.trouble().has_value());
    QCOMPARE(s.pack(), u"de"_s);
  }

  // 7, 3..9, person, vault, decided by you, "r", suggested, claimed by Ann
  // and Bo, no place, two places.
  void aFindingReadsFieldByField() {
    const auto finding = decoded(findingHex, decodeFinding);
    QCOMPARE(finding.id(), 7u);
    QCOMPARE(finding.span(), Span(3, 9));
    QCOMPARE(finding.kind(), Kind::person);
    QCOMPARE(finding.source(), Source::vault);
    QVERIFY(finding.decidedByYou());
    QCOMPARE(finding.reason(), u"r"_s);
    QCOMPARE(finding.state(), MarkState::suggested);
    // The order of the names counts as well: a list read as Bo, Ann would not be equal.
    QCOMPARE(finding.claimedBy(), (QList<QString>{u"Ann"_s, u"Bo"_s}));
    QVERIFY(!finding.place().has_value());
    QCOMPARE(finding.placeCount(), 2u);
  }

  void aWorkspaceOneByteLongerOrShorterFailsTheRead() {
    const QByteArray bytes = testing::fromHex(smallWorkspace(payloadHex, "00"));
    // The '\0' is a single char, so one zero byte is really added. The string literal "\0" would
    // count as empty text and add nothing. Every field still reads well here, and only the check
    // for the end of the input fails.
    const auto longer = decodeAll(bytes + '\0', decodeWorkspaceSnapshot);
    QVERIFY(!longer.has_value());
    QCOMPARE(int(longer.error().fault), int(quillet::WireFault::end_mismatch));
    // The byte taken away is the last letter of the pack "de", the final field, so the reader runs
    // out of input inside a string and not at the end check. That is why the fault differs from
    // the one above.
    const auto shorter = decodeAll(bytes.chopped(1), decodeWorkspaceSnapshot);
    QVERIFY(!shorter.has_value());
    QCOMPARE(int(shorter.error().fault), int(quillet::WireFault::bytes_missing));
  }

  void aWorkspaceWithoutAPayloadReadsItsTrouble() {
    // The two zero bytes are the absent payload and the absent handle. The trouble then opens with
    // 01 for present, followed by the code 13 hex, which is 19 and selects PayloadRefused, and by
    // that error's own text "r".
    const auto s = decoded(smallWorkspace("00 00", wire({"01", "13 00 00 00", str("r")})), decodeWorkspaceSnapshot);
    QVERIFY(!s.payload().has_value());
    QVERIFY(!s.payloadHandle().has_value());
    QCOMPARE(s.trouble(), ApiError(ApiError_PayloadRefused(u"r"_s)));
  }

  void aBlankSelectionReadsAsTheLibraryWritesIt() {
    // After the blank flag, the kind 12 hex (18, custom) and zero places come 17 zero bytes.
    // Between them they hold three empty lists, an empty reason and an absent source. The last ten
    // bytes are the span 5..8, the absent word before and the flag for standing on a token.
    const auto view = decoded(wire({"01 12 00 00 00 00 00 00 00", "00 00 00 00 00 00 00 00 00",
                                    "00 00 00 00 00 00 00 00", "05 00 00 00 08 00 00 00 00 00"}),
                              decodeSelectionView);
    QVERIFY(view.blank());
    QCOMPARE(view.kind(), Kind::custom);
    QCOMPARE(view.places(), 0u);
    QVERIFY(view.tokens().isEmpty());
    QVERIFY(!view.source().has_value());
    QVERIFY(view.reason().isEmpty());
    QVERIFY(view.holders().isEmpty());
    QVERIFY(view.protectedSpans().isEmpty());
    QCOMPARE(view.span(), Span(5, 8));
    QVERIFY(!view.wordBefore().has_value());
    QVERIFY(!view.onAToken());
  }

  void aReturnedDocumentReadsWithTheConversationItCameFrom() {
    // The leading zero is the count of an empty segment list. Each later list also starts with its
    // count, so the 01 00 00 00 before "Lease"'s record means one conversation, and 6 is the first
    // number inside it.
    const auto document =
        decoded(wire({"00 00 00 00", "03 00 00 00", "02 00 00 00", "02 00 00 00", "01 00 00 00", "01 00 00 00",
                      str("__Q_FFFF_PERSON_0001__"), "01 00 00 00", "06 00 00 00", str("Lease"), "01 00 00 00",
                      "00 00 00 00", "01", "01 00 00 00", str("FFFF")}),
                decodeReturnedDocument);
    QVERIFY(document.segments().isEmpty());
    QCOMPARE(document.places(), 3u);
    QCOMPARE(document.vaultState(), VaultState::unlocked);
    QCOMPARE(document.tokens(), 2u);
    QCOMPARE(document.restored(), 1u);
    QCOMPARE(document.stillTokens(), QList<QString>{u"__Q_FFFF_PERSON_0001__"_s});
    QCOMPARE(document.from().size(), 1);
    QCOMPARE(document.from().first(), ReturnedFrom(6, u"Lease"_s, 1, 0, true));
    QCOMPARE(document.foreignNamespaces(), QList<QString>{u"FFFF"_s});
  }

  void turnsReadWithAndWithoutTheirKeptEntry() {
    // A variant is written as its code followed by just the fields of that case: Pasted is the
    // code 1 alone, while Named is the code 2 and then its text "a". Reading the wrong case would
    // therefore shift the rest of the turn.
    const auto kept = decoded(wire({"01 00 00 00", "02 00 00 00", str("a"), "03 00 00 00", "01", str("chat12"),
                                    str("q"), str(""), "01 00 00 00", str("q"), "00 00 00 00", "00 00 00 00",
                                    "02 01 00 00 00 00 00 00", "00 00 00 00"}),
                              decodeTurnRow);
    QCOMPARE(kept.via(), TurnVia(TurnVia_Pasted()));
    QCOMPARE(kept.document(), TurnDocument(TurnDocument_Named(u"a"_s)));
    QCOMPARE(kept.chat(), 3u);
    QCOMPARE(kept.kept(), u"chat12"_s);
    QCOMPARE(kept.requestText(), u"q"_s);
    QVERIFY(kept.answerText().isEmpty());
    QCOMPARE(kept.question(), QList<Segment>{Segment(u"q"_s, Piece::words)});
    QVERIFY(kept.answer().isEmpty());
    // The time takes eight bytes, lowest first: 02 01 and six zeros give 0x0102, which is 258. Two
    // different bytes are used so that a wrong byte order would show.
    QCOMPARE(kept.time(), std::uint64_t(0x0102));
    QVERIFY(kept.namesFromOtherSessions().isEmpty());

    // The opposite choices: a via with two texts of its own, a typed document without any, chat 0,
    // no kept entry, and an answer made of two pieces.
    const auto alone =
        decoded(wire({"02 00 00 00", str("openai"), str("m"), "01 00 00 00", "00 00 00 00", "00", str("T"),
                      str("T!"), "01 00 00 00", str("T"), "02 00 00 00", "02 00 00 00", str("Eva"), "01 00 00 00",
                      str("!"), "00 00 00 00", "00 00 00 00 00 00 00 00", "01 00 00 00", str("T")}),
                decodeTurnRow);
    QCOMPARE(alone.via(), TurnVia(TurnVia_Through(u"openai"_s, u"m"_s)));
    QCOMPARE(alone.document(), TurnDocument(TurnDocument_Typed()));
    QCOMPARE(alone.chat(), 0u);
    QVERIFY(!alone.kept().has_value());
    QCOMPARE(alone.answerText(), u"T!"_s);
    QCOMPARE(alone.question(), QList<Segment>{Segment(u"T"_s, Piece::unresolved)});
    // In the order the core wrote them.
    QCOMPARE(alone.answer(), (QList<Segment>{Segment(u"Eva"_s, Piece::restored), Segment(u"!"_s, Piece::words)}));
    QCOMPARE(alone.namesFromOtherSessions(), QList<QString>{u"T"_s});
  }

  void aKeptEntryReadsAllItsPlaces() {
    // FF FF FF FF is the largest 32-bit count, 4294967295. It would come out as -1 if the field
    // passed through a signed type.
    const auto row = decoded(
        wire({"01 00 00 00", "00", str("doc1"), str(""), "00 00 00 00 00 00 00 00", "FF FF FF FF"}), decodeKeptRow);
    QCOMPARE(row.number(), 1u);
    QVERIFY(!row.chat());
    QCOMPARE(row.label(), u"doc1"_s);
    QVERIFY(row.name().isEmpty());
    QCOMPARE(row.time(), std::uint64_t(0));
    QCOMPARE(row.protectedPlaces(), 4294967295u);
  }

  void optionalsStayAsTheyCameAndListsKeepTheirOrder() {
    // Tallies by stored code (person, custom, BIC), not by kind index; the
    // payload belongs to a conversation and has no answer page.
    const auto view =
        decoded(wire({str("a\nb"), "03 00 00 00", "01 00 00 00", "01 00 00 00", "01 00 00 00 02 00 00 00",
                      "03 00 00 00", "00 00 00 00 01 00 00 00", "12 00 00 00 01 00 00 00",
                      "05 00 00 00 01 00 00 00", "01", "04 00 00 00", str("Talk"), "00"}),
                decodePayloadView);
    // The stored codes arrive as 0, 18 and 5, so sorting them anywhere on the way would put BIC
    // before custom and fail here.
    QCOMPARE(view.kindTallies(), (QList<KindTally>{KindTally(Kind::person, 1), KindTally(Kind::custom, 1),
                                                   KindTally(Kind::bic, 1)}));
    QCOMPARE(view.session(), PayloadSession(4, u"Talk"_s));
    QVERIFY(!view.answerPageToken().has_value());

    // A present but empty token is not an absent one.
    const auto withToken = decoded(wire({str(""), "00 00 00 00", "00 00 00 00", "00 00 00 00", "00 00 00 00",
                                         "00", "01", str("")}),
                                   decodePayloadView);
    // An absent optional never equals a string, so this one comparison checks both that the token
    // is present and that it is empty. QString compares a null string and an empty one as equal.
    QCOMPARE(withToken.answerPageToken(), QString());
    QVERIFY(!withToken.session().has_value());
  }

  void settingsGoBackAsTheyCame() {
    // The bytes 32, 14 and 0F are hex for 50, 20 and 15. The four flags in between read 1, 1, 0,
    // 1, in the order of the checks below.
    const auto settings = decoded(settingsHex, decodeSettings);
    QCOMPARE(settings.originalPanePercent(), 50u);
    QVERIFY(settings.columnsInStep());
    QVERIFY(settings.safeColumnOpen());
    QVERIFY(!settings.reviewPanelWide());
    QVERIFY(settings.scanOnImport());
    QCOMPARE(settings.revealSeconds(), 20u);
    QCOMPARE(settings.autoLockMinutes(), 15u);
    QCOMPARE(settings.packId(), u"de"_s);
    QCOMPARE(settings.language(), u"en"_s);
    QVERIFY(!settings.firstRunCompleted());
    QVERIFY(settings.thisRunOnly());
    QCOMPARE(settings.vaultLocation(), u"/home/a"_s);
    // Settings taken straight from a read still hold the vault location, and it is written out
    // again. The copies made in the next test lose it.
    QCOMPARE(encodedHex(settings), normalHex(settingsHex));
  }

  void aCopyOfTheSettingsGoesOutWithoutTheVaultLocation_data() {
    QTest::addColumn<bool>("locationAbsent");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QByteArray>("expected");
    const auto read = decoded(settingsHex, decodeSettings);
    // Pack, language, first run not completed, this run only, and a last 00 for the absent
    // location. The source settings do have a location, so that byte is what the copy changed.
    const QByteArray unchangedTail = wire({str("de"), str("en"), "00", "01", "00"});
    const auto row = [](const char* name, const Settings& copy, const QByteArray& expected) {
      // The copy is encoded here, while the table is built, and only a bool and two byte arrays go
      // into the row. The test slot then just compares them.
      QTest::newRow(name) << !copy.vaultLocation().has_value() << encodedHex(copy) << normalHex(expected);
    };
    // An empty set of changes keeps every value except the location, which is dropped even when
    // nothing else is asked for.
    row("nothing replaced", withLayout(read, {}),
        wire({"32 00 00 00", "01 01 00 01", "14 00 00 00", "0F 00 00 00", unchangedTail}));
    // 35 becomes 23 hex, and only the third flag turns from 00 to 01. The fields not named in the
    // braces keep what was read.
    row("the layout", withLayout(read, {.originalPanePercent = 35, .reviewPanelWide = true}),
        wire({"23 00 00 00", "01 01 01 01", "14 00 00 00", "0F 00 00 00", unchangedTail}));
    // A value of false must count as given and not as left out: both flags go from 01 to 00.
    row("columns apart, safe column shut", withLayout(read, {.columnsInStep = false, .safeColumnOpen = false}),
        wire({"32 00 00 00", "00 00 00 01", "14 00 00 00", "0F 00 00 00", unchangedTail}));
    // Zero minutes is also a value that was given, so 15 is replaced by four zero bytes. 45
    // seconds becomes 2D hex, and the scan flag is the last of the four.
    row("the preferences",
        withPreferences(read, {.scanOnImport = false, .revealSeconds = 45, .autoLockMinutes = 0, .packId = u"sv"_s,
                               .language = u"ar"_s}),
        wire({"32 00 00 00", "01 01 00 00", "2D 00 00 00", "00 00 00 00", str("sv"), str("ar"), "00", "01", "00"}));
    // Only the language changes; the pack stays "de", so the two texts are replaced independently.
    row("one preference", withPreferences(read, {.language = u"fr"_s}),
        wire({"32 00 00 00", "01 01 00 01", "14 00 00 00", "0F 00 00 00", str("de"), str("fr"), "00", "01", "00"}));
  }
  void aCopyOfTheSettingsGoesOutWithoutTheVaultLocation() {
    QFETCH(bool, locationAbsent);
    QFETCH(QByteArray, written);
    QFETCH(QByteArray, expected);
    QVERIFY(locationAbsent);
    QCOMPARE(written, expected);
  }

  void recordsAreEqualWhenOneIsACopyOfTheOther_data() {
    QTest::addColumn<bool>("equal");
    QTest::addColumn<bool>("expected");
    QTest::addColumn<bool>("hashesAgree");
    const auto pair = [](const char* name, const auto& left, const auto& right, bool expected) {
      const bool equal = left == right;
      // Equal records must have equal hashes, or they could not serve as keys in a QHash. Unequal
      // records may share a hash by chance, so for them this column is simply true.
      QTest::newRow(name) << equal << expected << (!equal || (qHash(left) == qHash(right)));
    };
    const auto home = decoded(homeHex, decodeHomeSnapshot);
    // The bytes are the same but the lists were built by two separate reads, and that is enough to
    // make the records unequal. Code that compares snapshots must not take "not equal" to mean
    // that the content changed.
    pair("two homes read from the same bytes", home, decoded(homeHex, decodeHomeSnapshot), false);
    pair("a home and its copy", home, HomeSnapshot(home), true);
    const QByteArray emptyHome = wire({"09 00 00 00", "01 00 00 00", "00 00 00 00", "00 00 00 00", "00 00 00 00",
                                       "00 00 00 00", "00 00 00 00", settingsHex, "00 00 00 00"});
    // Empty lists make no exception: two reads stay unequal even though there is no element that
    // could differ.
    pair("two homes of empty lists read from the same bytes", decoded(emptyHome, decodeHomeSnapshot),
         decoded(emptyHome, decodeHomeSnapshot), false);

    const auto finding = decoded(findingHex, decodeFinding);
    pair("a finding and its copy", finding, Finding(finding), true);
    pair("two findings read from the same bytes", finding, decoded(findingHex, decodeFinding), false);

    // A span holds no list, so it is compared by its numbers, and one built by hand equals one
    // read from bytes.
    pair("two equal spans", Span(3, 9), decoded("03 00 00 00 09 00 00 00", decodeSpan), true);
    pair("two spans apart", Span(3, 9), Span(3, 10), false);
    const auto settings = decoded(settingsHex, decodeSettings);
    pair("settings read twice", settings, decoded(settingsHex, decodeSettings), true);
    // withLayout is given nothing to replace, but the copy has lost its vault location, and that
    // one field makes the two unequal.
    pair("settings and a copy without the location", settings, withLayout(settings, {}), false);
    pair("two marks alike", mark, decoded(markHex, decodeMark), true);
  }
  void recordsAreEqualWhenOneIsACopyOfTheOther() {
    QFETCH(bool, equal);
    QFETCH(bool, expected);
    QFETCH(bool, hashesAgree);
    QCOMPARE(equal, expected);
    QVERIFY(hashesAgree);
  }

  void aRevealShowsItsSecondsRoundedUp_data() {
    QTest::addColumn<quint32>("millis");
    QTest::addColumn<quint32>("seconds");
    QTest::newRow("ended") << 0u << 0u;
    QTest::newRow("1 ms") << 1u << 1u;
    QTest::newRow("999 ms") << 999u << 1u;
    QTest::newRow("1000 ms") << 1000u << 1u;
    QTest::newRow("1001 ms") << 1001u << 2u;
    // 4294967295 ms is 4294967.295 s and is shown as 4294968. Rounding up by adding 999 in 32 bits
    // would wrap round to 998 and show 0, which this row would catch.
    QTest::newRow("the most a reveal can say") << 4294967295u << 4294968u;
  }
  void aRevealShowsItsSecondsRoundedUp() {
    // The names and types must match the columns added in the data slot, as QFETCH looks them up
    // by name while the test runs.
    QFETCH(quint32, millis);
    QFETCH(quint32, seconds);
    QCOMPARE(revealSecondsShown(millis), seconds);
  }

  void aKeptEntryWasAnsweredWhenItsTurnsOrTheirChatHaveAnAnswer_data() {
    QTest::addColumn<bool>("answered");
    QTest::addColumn<bool>("expected");
    // The label "doc3" is what ties turns to this entry, through their kept field. Its name
    // "Lease" appears in no turn.
    const KeptRow doc3(3, false, u"doc3"_s, u"Lease"_s, 0, 2);
    const auto row = [&](const char* name, const QList<TurnRow>& turns, bool expected) {
      QTest::newRow(name) << keptEntryAnswered(doc3, turns) << expected;
    };
    row("its own turn has an answer", {turn(0, u"doc3"_s, u"yes"_s)}, true);
    // The first turn ties the entry to chat 4 but has an empty answer, which counts as none. The
    // second names no entry at all and is found only through the shared chat.
    row("answered later in the same chat", {turn(4, u"doc3"_s, {}), turn(4, std::nullopt, u"yes"_s)}, true);
    // Turns outside any chat all carry 0, so treating 0 as a shared chat would join unrelated
    // turns and mark the entry as answered.
    row("chat 0 is no chat", {turn(0, u"doc3"_s, {}), turn(0, std::nullopt, u"yes"_s)}, false);
    row("another chat answered", {turn(4, u"doc3"_s, {}), turn(5, std::nullopt, u"yes"_s)}, false);
    // Labels must match in full: "doc33" starts with "doc3" and "chat3" ends in the same number,
    // yet neither belongs to this entry.
    row("other entries answered", {turn(0, u"doc33"_s, u"yes"_s), turn(0, u"chat3"_s, u"yes"_s)}, false);
    row("no turns", {}, false);
  }
  void aKeptEntryWasAnsweredWhenItsTurnsOrTheirChatHaveAnAnswer() {
    QFETCH(bool, answered);
    QFETCH(bool, expected);
    QCOMPARE(answered, expected);
  }
};

}  // namespace quillet::app

// Supplies main() with a QCoreApplication, so the tests run without a display. The include below
// is needed because a class with Q_OBJECT is defined in this .cpp file, and its moc output has to
// be compiled along with it.
QTEST_GUILESS_MAIN(quillet::app::BridgedRecordsTest)
#include "bridged_records_test.moc"
