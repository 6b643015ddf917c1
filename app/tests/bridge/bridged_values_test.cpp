// The bridged enums, errors and outcomes as values: their text forms, when two
// are equal and hash alike, and the checked index of an enum.
#include "bridge_test_support.h"

#include "bridge/api_error.h"
#include "bridge/bridged_enums.h"
#include "bridge/bridged_types.h"

#include <QHash>
#include <QSet>
#include <QTest>

#include <concepts>
#include <functional>
#include <type_traits>
#include <unordered_set>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

// Other code names the error without its header.
class ApiError;

// Two variants of one name in two sealed types are two types that never compare.
static_assert(!std::is_same_v<ApiError_VaultLocked, NetworkRefusal_VaultLocked>);
// Giving either type an operator== or a converting constructor that takes the other could make a
// pair comparable, and this stops the build before any test runs.
static_assert(!std::equality_comparable_with<ApiError_VaultLocked, NetworkRefusal_VaultLocked>);
static_assert(!std::equality_comparable_with<ApiError, NetworkRefusal>);
// Copy-initialising an ApiError from its own variants has to work, as the tests below do it, so a
// constructor widened to take any variant type would be caught here.
static_assert(!std::is_constructible_v<ApiError, NetworkRefusal_VaultLocked>);
// A list field is handed out read-only.
static_assert(std::is_same_v<decltype(std::declval<const ProtectOutcome_Snapped&>().spans()), const QList<Span>&>);
// The exact type is compared, so an accessor that returned the list by value would fail here too,
// not only one that returned a mutable reference.
static_assert(std::is_same_v<decltype(std::declval<const UndoOutcome_Undone&>().tokens()), const QList<QString>&>);

namespace {

const QString token = u"[PERSON_1]"_s;

// Both sides share one T, so callers wrap a variant in its sealed type first. Everything is worked
// out while the row is built and stored as bools and texts, which lets the single equality() test
// serve values of many types.
template <class T>
void addEquality(const char* name, const T& left, const T& right, bool equal) {
  // The order of these values must match the addColumn calls in equality_data(). Five of the seven
  // are bools, so QTest's type check would not notice two of them swapped.
  QTest::newRow(name) << (left == right) << (left != right) << equal << (qHash(left) == qHash(right))
                      << (std::hash<T>()(left) == std::hash<T>()(right)) << textOf(left) << textOf(right);
}

}  // namespace

// QTest runs each private slot as a test and pairs a slot with the one of the same name ending in
// _data, so renaming one of a pair without the other leaves the test without its rows.
class BridgedValuesTest : public QObject {
  Q_OBJECT

 private slots:
  // The "text" column already holds what toString() or textOf() returned, since the calls are made
  // as the rows are built; textForms() only compares two strings.
  void textForms_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("stalePayload") << ApiError(ApiError_StalePayload(3, 4)).toString()
                                  << u"ApiError.stalePayload(expected: 3, got: 4)"_s;
    // A variant without fields still prints its empty parentheses.
    QTest::newRow("vaultLocked") << ApiError(ApiError_VaultLocked()).toString() << u"ApiError.vaultLocked()"_s;
    QTest::newRow("a network refusal's vaultLocked")
        << NetworkRefusal(NetworkRefusal_VaultLocked()).toString() << u"NetworkRefusal.vaultLocked()"_s;
    // A nested value prints its own full form, type name included, while the plain text beside it
    // stands without quotes.
    QTest::newRow("documentRefused")
        << ApiError(ApiError_DocumentRefused(Refusal_EncryptedPdf(), u"the file asks for a password"_s)).toString()
        << u"ApiError.documentRefused(reason: Refusal.encryptedPdf(), detail: the file asks for a password)"_s;
    // An empty text leaves nothing between "detail: " and the closing parenthesis, so the space
    // after the colon stays.
    QTest::newRow("networkRefused with an empty detail")
        << ApiError(ApiError_NetworkRefused(NetworkRefusal_PayloadTooLarge(600, 512), QString())).toString()
        << u"ApiError.networkRefused(reason: NetworkRefusal.payloadTooLarge(kib: 600, limitKib: 512), detail: )"_s;
    QTest::newRow("a reason in quotes stays as it stands")
        << ApiError(ApiError_InputRefused(u"«Anna» is \"taken\""_s)).toString()
        << u"ApiError.inputRefused(reason: «Anna» is \"taken\")"_s;
    // An empty list prints as [] and an absent optional as null, so absence can be told from an
    // empty text, which prints as nothing.
    QTest::newRow("undone, nothing in it") << UndoOutcome(UndoOutcome_Undone({}, 0, std::nullopt)).toString()
                                           << u"UndoOutcome.undone(tokens: [], places: 0, createdEntity: null)"_s;
    // The doubled brackets are right: the outer pair belongs to the list, the inner ones are part
    // of the tokens themselves.
    QTest::newRow("undone with tokens and an identity")
        << UndoOutcome(UndoOutcome_Undone({token, u"[IBAN_1]"_s}, 2, u"Anna Berg"_s)).toString()
        << u"UndoOutcome.undone(tokens: [[PERSON_1], [IBAN_1]], places: 2, createdEntity: Anna Berg)"_s;
    QTest::newRow("nothingToUndo") << UndoOutcome(UndoOutcome_NothingToUndo()).toString()
                                   << u"UndoOutcome.nothingToUndo()"_s;
    QTest::newRow("applied") << ProtectOutcome(ProtectOutcome_Applied(token, 3)).toString()
                             << u"ProtectOutcome.applied(token: [PERSON_1], places: 3)"_s;
    QTest::newRow("alreadyProtected")
        << ProtectOutcome(ProtectOutcome_AlreadyProtected(token, Source::hand, u"selected by you"_s)).toString()
        << u"ProtectOutcome.alreadyProtected(token: [PERSON_1], source: Source.hand, sourceDetail: selected by you)"_s;
    QTest::newRow("snapped") << ProtectOutcome(ProtectOutcome_Snapped({Span(1, 4), Span(6, 9)})).toString()
                             << u"ProtectOutcome.snapped(spans: [Span(start: 1, end: 4), Span(start: 6, end: 9)])"_s;
    QTest::newRow("refused") << ReportSubject(ReportSubject_Refused(u"a.pdf"_s, 5, Refusal_EncryptedPdf())).toString()
                             << u"ReportSubject.refused(name: a.pdf, bytes: 5, refusal: Refusal.encryptedPdf())"_s;
    QTest::newRow("through") << TurnVia(TurnVia_Through(u"anthropic"_s, u"claude"_s)).toString()
                             << u"TurnVia.through(provider: anthropic, model: claude)"_s;
    QTest::newRow("unlocked") << VaultUnlockOutcome(VaultUnlockOutcome_Unlocked(2, 5)).toString()
                              << u"VaultUnlockOutcome.unlocked(identities: 2, values: 5)"_s;
    QTest::newRow("Kind.taxId") << textOf(Kind::taxId) << u"Kind.taxId"_s;
    // The enumerator ends in an underscore because protected is a C++ keyword; the text form must
    // drop it.
    QTest::newRow("MarkState.protected") << textOf(MarkState::protected_) << u"MarkState.protected"_s;
    QTest::newRow("FoundState.protected") << textOf(FoundState::protected_) << u"FoundState.protected"_s;
    QTest::newRow("Scope.once") << textOf(Scope::once) << u"Scope.once"_s;
  }
  void textForms() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
  }

  // Rows come mostly in near misses: two values that differ in one respect only, such as the
  // variant, the order, the length or the case, so each catches a comparison that skips that
  // respect.
  void equality_data() {
    QTest::addColumn<bool>("equalNow");
    QTest::addColumn<bool>("unequalNow");
    QTest::addColumn<bool>("equal");
    QTest::addColumn<bool>("qHashesAlike");
    QTest::addColumn<bool>("stdHashesAlike");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    const Span a(1, 4);
    const Span b(6, 9);
    // The fields agree, 5 and 9 on both sides, so only the variant can make these unequal.
    addEquality("tooManyPages and tooManyParts with the same numbers", Refusal(Refusal_TooManyPages(5, 9)),
                Refusal(Refusal_TooManyParts(5, 9)), false);
    addEquality("inputRefused and notFound with the same reason", ApiError(ApiError_InputRefused(u"x"_s)),
                ApiError(ApiError_NotFound(u"x"_s)), false);
    addEquality("undone with nothing in it and nothingToUndo", UndoOutcome(UndoOutcome_Undone({}, 0, std::nullopt)),
                UndoOutcome(UndoOutcome_NothingToUndo()), false);
    addEquality("snapped with its spans swapped", ProtectOutcome(ProtectOutcome_Snapped({a, b})),
                ProtectOutcome(ProtectOutcome_Snapped({b, a})), false);
    addEquality("snapped with the same spans in the same order", ProtectOutcome(ProtectOutcome_Snapped({a, b})),
                ProtectOutcome(ProtectOutcome_Snapped({a, b})), true);
    // One list is the start of the other, so a comparison that stopped at the end of the shorter
    // one would wrongly call them equal.
    addEquality("snapped with one span fewer", ProtectOutcome(ProtectOutcome_Snapped({a, b})),
                ProtectOutcome(ProtectOutcome_Snapped({a})), false);
    // The right side holds an identity that is an empty text, the left holds none. Their text
    // forms differ as well: "createdEntity: " against "createdEntity: null".
    addEquality("an absent identity and an empty one", UndoOutcome(UndoOutcome_Undone({token}, 1, std::nullopt)),
                UndoOutcome(UndoOutcome_Undone({token}, 1, QString())), false);
    addEquality("two absent identities", UndoOutcome(UndoOutcome_Undone({token}, 1, std::nullopt)),
                UndoOutcome(UndoOutcome_Undone({token}, 1, std::nullopt)), true);
    addEquality("two vaultLocked errors", ApiError(ApiError_VaultLocked()), ApiError(ApiError_VaultLocked()), true);
    // The details are the same, so the comparison has to go down into the nested refusal to find
    // the difference.
    addEquality("documentRefused for two refusals", ApiError(ApiError_DocumentRefused(Refusal_EncryptedPdf(), u"d"_s)),
                ApiError(ApiError_DocumentRefused(Refusal_MalformedDocument(), u"d"_s)), false);
    addEquality("documentRefused twice alike",
                ApiError(ApiError_DocumentRefused(Refusal_TooManyPages(2001, 2000), u"d"_s)),
                ApiError(ApiError_DocumentRefused(Refusal_TooManyPages(2001, 2000), u"d"_s)), true);
    addEquality("texts differing in case", ApiError(ApiError_BadSpan(u"a"_s)), ApiError(ApiError_BadSpan(u"A"_s)),
                false);
    addEquality("unlocked with its numbers swapped", VaultUnlockOutcome(VaultUnlockOutcome_Unlocked(1, 2)),
                VaultUnlockOutcome(VaultUnlockOutcome_Unlocked(2, 1)), false);
    addEquality("imported into the same session", ReportSubject(ReportSubject_Imported(7)),
                ReportSubject(ReportSubject_Imported(7)), true);
    addEquality("through the same provider and model", TurnVia(TurnVia_Through(u"p"_s, u"m"_s)),
                TurnVia(TurnVia_Through(u"p"_s, u"m"_s)), true);
    // Here T is the enum itself, so the row also needs qHash and std::hash to work on a plain
    // Kind.
    addEquality("Kind.taxId twice", Kind::taxId, Kind::taxId, true);
    addEquality("Kind.taxId and Kind.iban", Kind::taxId, Kind::iban, false);
  }
  void equality() {
    QFETCH(bool, equalNow);
    QFETCH(bool, unequalNow);
    QFETCH(bool, equal);
    QFETCH(bool, qHashesAlike);
    QFETCH(bool, stdHashesAlike);
    QFETCH(QString, left);
    QFETCH(QString, right);
    // The texts of both sides go into the failure message, as a bare bool would not show which
    // values were compared.
    QVERIFY2(equalNow == equal, qPrintable(left + u" == "_s + right));
    // The != result was taken from its own operator in addEquality, so this finds a != that
    // disagrees with ==.
    QCOMPARE(unequalNow, !equal);
    // Hashes are checked for equal values only. Unequal values may share a hash by chance, so
    // asserting that they differ would be wrong.
    if (equal) {
      QVERIFY(qHashesAlike);
      QVERIFY(stdHashesAlike);
    }
  }

  void aVariantComparesWithItsSealedValue() {
    QVERIFY(ApiError(ApiError_VaultLocked()) == ApiError_VaultLocked());
    QVERIFY(ApiError(ApiError_VaultAbsent()) != ApiError_VaultLocked());
    // The variant converts implicitly to its sealed type; the sets further down rely on the same
    // conversion.
    const ApiError error = ApiError_StalePayload(3, 4);
    // This has to come before the dereference below: as() gives a null pointer for a variant the
    // value does not hold, and a failed QVERIFY leaves the test.
    QVERIFY(error.is<ApiError_StalePayload>());
    QCOMPARE(error.as<ApiError_StalePayload>()->got(), 4u);
    QVERIFY(error.as<ApiError_VaultLocked>() == nullptr);
    QCOMPARE(error.tag(), ApiError_StalePayload::tag);
  }

  void equalValuesAreOneKeyInHashedContainers() {
    // The two alike inputRefused errors fall into one entry; notFound with the same reason stays
    // apart, which leaves 2 of the 3.
    QSet<ApiError> errors{ApiError_InputRefused(u"x"_s), ApiError_InputRefused(u"x"_s), ApiError_NotFound(u"x"_s)};
    QCOMPARE(errors.size(), 2);
    // Span(2, 1) has the numbers of Span(1, 2) the other way round, so it must remain a second key
    // even if the hashes happened to meet.
    std::unordered_set<ProtectOutcome> outcomes{ProtectOutcome_Snapped({Span(1, 2)}), ProtectOutcome_Snapped({Span(1, 2)}),
                                                ProtectOutcome_Snapped({Span(2, 1)})};
    QCOMPARE(outcomes.size(), std::size_t(2));
    QHash<Kind, int> byKind{{Kind::iban, 1}, {Kind::bic, 2}};
    QCOMPARE(byKind.value(Kind::bic), 2);
  }

  // The rows stand on both edges of the range: 0 and 18 are the first and last indexes accepted,
  // -1 and 19 the nearest ones refused. The refused rows carry an empty text that is never
  // compared.
  void anIndexIsCheckedBeforeItBecomesAValue_data() {
    QTest::addColumn<qint32>("index");
    QTest::addColumn<bool>("known");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << true << u"Kind.person"_s;
    QTest::newRow("7") << 7 << true << u"Kind.taxId"_s;
    QTest::newRow("18") << 18 << true << u"Kind.custom"_s;
    QTest::newRow("19") << 19 << false << QString();
    QTest::newRow("-1") << -1 << false << QString();
  }
  void anIndexIsCheckedBeforeItBecomesAValue() {
    QFETCH(qint32, index);
    QFETCH(bool, known);
    QFETCH(QString, text);
    const std::optional<Kind> kind = fromIndex<Kind>(index);
    QCOMPARE(kind.has_value(), known);
    // A known index must also survive the way back: 7 becomes Kind.taxId, and indexOf gives 7
    // again.
    if (kind) {
      QCOMPARE(textOf(*kind), text);
      QCOMPARE(indexOf(*kind), index);
    }
  }

  // The core reads these indexes as its answers to a finding.
  void theAnswersToAFindingCarryTheCoresIndexes() {
    QCOMPARE(indexOf(FindingAnswer::protect), 0);
    QCOMPARE(indexOf(FindingAnswer::protectAndRemember), 1);
    QCOMPARE(indexOf(FindingAnswer::notSensitive), 2);
    QCOMPARE(indexOf(FindingAnswer::skip), 3);
    // The four checks above would still pass if a fifth answer were added at the end; the count
    // makes such a change show up here.
    QCOMPARE(valueCount<FindingAnswer>(), 4);
  }
};

}  // namespace quillet::app

// Makes a main with a QCoreApplication and no GUI, so the test needs no display. The moc file is
// included after it because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(quillet::app::BridgedValuesTest)
#include "bridged_values_test.moc"
