// A document and the vault taken through the client's operations on the
// built library, as the UI takes them, in a data directory of the test's
// own: every value read whole from its reply, every refusal the core's own.
#include "operation_test_support.h"

#include "bridge/api.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {
namespace {

// A letter with a character outside the Basic Multilingual Plane before the
// word protected by hand, so that its UTF-16 offsets differ from its code
// points' and its bytes'.
const QString kLetter =
    u"Dear Anna Schneider \U0001F600,\n"
    u"the Brakvelt plans are ready. Please pay to DE89 3704 0044 0532 0130 00.\n"_s;

// Both passphrases are well over the eight characters the core asks for (21 and 26). They differ,
// so after the change only the right one of the two may unlock.
const QString kPassphrase = u"correct horse battery"_s;
const QString kNewPassphrase = u"another passphrase, longer"_s;

// A mark without a token equals no string and is passed over; the first match wins. The mark is
// returned as a copy, so it does not depend on how long the snapshot behind `view` lives.
std::optional<Mark> markWithToken(const DocumentView& view, const QString& token) {
  const auto& marks = view.marks();
  const auto at = std::ranges::find_if(marks, [&](const Mark& m) { return m.token() == token; });
  if (at == marks.end()) return std::nullopt;
  return *at;
}

// Whether a line of `report` begins with what `pattern` matches.
bool hasLine(const QString& report, const QString& pattern) {
  // The multiline option lets ^ match after each newline and not only at the start of the report.
  // `pattern` is itself a regular expression, so literal signs in it need escaping. The closing
  // space in a pattern such as "protected\s+2 " keeps a count of 20 from passing as 2.
  return QRegularExpression(u"^"_s + pattern, QRegularExpression::MultilineOption)
      .match(report)
      .hasMatch();
}

// A file that cannot be opened and an empty one both give an empty array, so a caller comparing
// two readings must first check that one of them holds something.
QByteArray contentsOf(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

}  // namespace

// Qt Test runs the slots in the order they are declared, after initTestCase, and all of them share
// one started library and one folder. The document tests open and close sessions of their own; the
// vault test needs a folder in which no vault has been created yet.
class DocumentVaultRoadTest : public QObject {
  Q_OBJECT

private:
  QTemporaryDir folder_;

  QString vaultFile() const { return QDir(folder_.path()).filePath(u"data/vault.qv"_s); }

private slots:
  void initTestCase() {
    QVERIFY(folder_.isValid());
    // An empty string means the library started. A failure in initTestCase makes Qt Test skip the
    // other slots, so none of them runs against a client that is not ready.
    const QString trouble = testing::startBridgeIn(folder_.path());
    QVERIFY2(trouble.isEmpty(), qPrintable(trouble));
  }

  void aDocumentFromItsImportToItsClose() {
    AWAIT_VALUE(session, api::openSession(std::nullopt, u"en"_s));
    AWAIT_VALUE(view, api::importDocument(session, u"letter.txt"_s, kLetter.toUtf8(),
                                          DocumentKind::txt));
    QCOMPARE(view.text(), kLetter);
    QCOMPARE(view.name(), u"letter.txt"_s);

    // The user's word on a finding that waits for it.
    AWAIT_VALUE(imported, api::workspaceSnapshot(session));
    const auto& findings = imported.findings();
    const auto waiting = std::ranges::find_if(
        findings, [](const Finding& f) { return f.state() == MarkState::suggested; });
    QVERIFY2(waiting != findings.end(), "no finding waits for the user's word");
    // The finding belongs to the snapshot taken before the answer, so its span is kept to
    // recognise the same place among the marks of the next snapshot.
    const Span answered = waiting->span();
    AWAIT_VALUE(report, api::answerFinding(session, waiting->id(), FindingAnswer::protect));
    // Only a drop in the count is asked for, not its size, so the test does not depend on how many
    // findings one answer settles.
    QVERIFY(report.waiting() < imported.needYourWord());
    AWAIT_VALUE(afterAnswer, api::workspaceSnapshot(session));
    QVERIFY(std::ranges::any_of(afterAnswer.document().marks(), [&](const Mark& m) {
      return m.span() == answered && m.state() == MarkState::protected_ && m.token();
    }));

    // A selection protected by hand stands at the UTF-16 span chosen.
    const qsizetype start = kLetter.indexOf(u"Brakvelt"_s);
    QCOMPARE(start, 28);  // 27 code points before it, one of them two units
    // The end is exclusive: "Brakvelt" has eight letters, so the span runs from 28 to 36.
    const Span chosen(quint32(start), quint32(start + 8));
    AWAIT_VALUE(selection, api::inspectSelection(session, chosen));
    QVERIFY(!selection.blank());
    QCOMPARE(selection.span(), chosen);
    // The kind is the one the inspection just gave for this selection. With the scope `once` a
    // single place must change, which the check on places() holds it to.
    AWAIT_VALUE(outcome, api::protect(session, chosen, Scope::once, selection.kind()));
    // The outcome is one of several alternatives, and as() gives null for any other than the one
    // asked for. The check before the first use also prints what came instead.
    const auto* applied = outcome.as<ProtectOutcome_Applied>();
    QVERIFY2(applied, qPrintable(outcome.toString()));
    QCOMPARE(applied->places(), 1u);
    const QString token = applied->token();
    AWAIT_VALUE(protectedSnapshot, api::workspaceSnapshot(session));
    const auto mark = markWithToken(protectedSnapshot.document(), token);
    QVERIFY(mark);
    QCOMPARE(mark->span(), chosen);
    QCOMPARE(mark->state(), MarkState::protected_);
    QCOMPARE(mark->source(), Source::hand);

    // The query is in lower case while the letter has a capital B, so this match also shows that
    // the search ignores case.
    AWAIT_VALUE(found, api::findInDocument(session, u"brakvelt"_s));
    QCOMPARE(found.size(), 1);
    QCOMPARE(found[0].span(), chosen);
    QCOMPARE(found[0].state(), FoundState::protected_);
    QCOMPARE(found[0].token(), std::optional<QString>(token));

    // Revealed for a while, then hidden again.
    AWAIT_VALUE(revealed, api::reveal(session, token));
    QCOMPARE(revealed.value(), u"Brakvelt"_s);
    // The time left runs down while the test runs, so only its being above zero can be checked.
    QVERIFY(revealed.remainingMillis() > 0);
    AWAIT_VALUE(shown, api::revealedTokens(session));
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].token(), token);
    AWAIT_DONE(api::hide(session, token));
    AWAIT_VALUE(hidden, api::revealedTokens(session));
    QVERIFY(hidden.isEmpty());

    AWAIT_VALUE(undone, api::undoLastProtection(session));
    const auto* undo = undone.as<UndoOutcome_Undone>();
    QVERIFY2(undo, qPrintable(undone.toString()));
    // The undo takes back just the last step. The token of the finding answered earlier is not in
    // this list, and its protection still counts in the import report below.
    QCOMPARE(undo->tokens(), QList<QString>{token});
    AWAIT_VALUE(afterUndo, api::workspaceSnapshot(session));
    QVERIFY(!markWithToken(afterUndo.document(), token));

    // As it would come back: the letter itself, its tokens restored.
    AWAIT_VALUE(returning, api::returningDocument(session));
    QCOMPARE(testing::joined(returning.segments()), kLetter);
    AWAIT_VALUE(importReport, api::importReport(ReportSubject(ReportSubject_Imported(session))));
    // The answered finding and the IBAN; the report never names the file.
    QVERIFY2(hasLine(importReport, u"protected\\s+2 "_s), qPrintable(importReport));
    // The word "letter" does not occur in the text of the document either, so finding it here
    // would point to the file's name.
    QVERIFY2(!importReport.contains(u"letter"_s), qPrintable(importReport));

    AWAIT_DONE(api::closeSession(session));
    // The first close ends the session for good: the same id is then refused as invalid and not
    // closed a second time without complaint.
    AWAIT_API_ERROR(again, api::closeSession(session), ApiError_InvalidSession);
  }

  // A refused file still has a report: its refusal goes back as it came.
  void anEmptyFileIsRefusedAndReported() {
    AWAIT_VALUE(session, api::openSession(std::nullopt, u"en"_s));
    AWAIT_API_ERROR(refused, api::importDocument(session, u"empty.txt"_s, QByteArray(),
                                                 DocumentKind::txt),
                    ApiError_DocumentRefused);
    QVERIFY2(refused.reason().is<Refusal_EmptyDocument>(), qPrintable(refused.toString()));
    AWAIT_VALUE(report, api::importReport(ReportSubject(
                            ReportSubject_Refused(u"empty.txt"_s, 0, refused.reason()))));
    QVERIFY2(hasLine(report, u"refused\\s+EmptyDocument"_s), qPrintable(report));
    AWAIT_DONE(api::closeSession(session));
  }

  void theVaultFromItsCreationToANewPassphrase() {
    // Seven characters, one short of the minimum, so the limit itself is tested. The refusal must
    // also come before anything is written, hence the check that no vault file exists.
    AWAIT_API_ERROR(tooShort, api::vaultCreateWithPassphrase(u"1234567"_s), ApiError_InputRefused);
    QCOMPARE(tooShort.reason(), u"a vault passphrase needs at least eight characters"_s);
    QVERIFY(!QFile::exists(vaultFile()));

    AWAIT_VALUE(created, api::vaultCreateWithPassphrase(kPassphrase));
    QCOMPARE(created.as<VaultUnlockOutcome_Unlocked>()->identities(), 0u);

    AWAIT_VALUE(identity, api::createEntity(EntityKind::person, u"Anna Schneider"_s, std::nullopt));
    AWAIT_VALUE(value, api::setValue(identity, std::nullopt, Kind::person, u"Anna Schneider"_s,
                                     Policy::always));
    // The order matters: the value needs the identity's id, and the alias needs both ids. The
    // alias is then counted as a spelling and not as a second value, so the card still has one
    // value.
    AWAIT_DONE(api::addValueAlias(identity, value, u"A. Schneider"_s));
    AWAIT_VALUE(card, api::entity(identity));
    QCOMPARE(card.name(), u"Anna Schneider"_s);
    QCOMPARE(card.values().size(), 1);
    QCOMPARE(card.values()[0].spellings(), 1u);  // the other spelling

    AWAIT_VALUE(revealed, api::revealValue(identity, value));
    QCOMPARE(revealed.value(), u"Anna Schneider"_s);
    QCOMPARE(revealed.otherSpellings(), QList<QString>{u"A. Schneider"_s});
    AWAIT_VALUE(state, api::revealState());
    QCOMPARE(state.entity(), std::optional<quint32>(identity));
    QCOMPARE(state.value(), std::optional<quint32>(value));
    QVERIFY(state.remainingMillis() > 0);

    // A plan changes nothing, not even the file's bytes.
    const QByteArray before = contentsOf(vaultFile());
    // Without this check, two failed readings would both be empty and compare equal, and the plan
    // would seem to have left the file alone.
    QVERIFY(!before.isEmpty());
    AWAIT_VALUE(plan, api::forgetPlan(identity, value, true));
    QCOMPARE(plan.values(), 1u);
    QCOMPARE(contentsOf(vaultFile()), before);

    AWAIT_VALUE(name, api::teachName(u"Whitfield"_s, true, std::nullopt));
    QVERIFY(name > 0);
    AWAIT_VALUE(profile, api::createProfile(u"Clients"_s, std::nullopt));
    AWAIT_DONE(api::renameProfile(profile, u"Customers"_s));
    AWAIT_VALUE(profiles, api::profiles());
    // The row must have the id from createProfile together with the new name, so a rename that
    // made a second profile under another id would fail here.
    QVERIFY(std::ranges::any_of(profiles, [&](const ProfileRow& row) {
      return row.id() == profile && row.name() == u"Customers"_s;
    }));

    AWAIT_DONE(api::vaultLock());
    AWAIT_API_ERROR(locked, api::entity(identity), ApiError_VaultLocked);
    AWAIT_API_ERROR(wrong, api::vaultUnlockWithPassphrase(u"not the passphrase"_s),
                    ApiError_VaultAuthenticationFailed);
    AWAIT_VALUE(unlocked, api::vaultUnlockWithPassphrase(kPassphrase));
    // One value, the one set before the lock. Neither its alias nor the name taught on its own
    // adds to this count.
    QCOMPARE(unlocked.as<VaultUnlockOutcome_Unlocked>()->values(), 1u);

    // The current passphrase given here is the right one, so the refusal can only concern the new
    // one, again seven characters long.
    AWAIT_API_ERROR(shortNew, api::vaultChangePassphrase(kPassphrase, u"1234567"_s),
                    ApiError_InputRefused);
    QCOMPARE(shortNew.reason(), u"a vault passphrase needs at least eight characters"_s);
    AWAIT_DONE(api::vaultChangePassphrase(kPassphrase, kNewPassphrase));
    // The vault is still open after the change. It has to be locked first, or the two attempts
    // below would not show which passphrase opens it.
    AWAIT_DONE(api::vaultLock());
    AWAIT_API_ERROR(old, api::vaultUnlockWithPassphrase(kPassphrase),
                    ApiError_VaultAuthenticationFailed);
    AWAIT_VALUE(reopened, api::vaultUnlockWithPassphrase(kNewPassphrase));
    QCOMPARE(reopened.as<VaultUnlockOutcome_Unlocked>()->identities(), 1u);
    AWAIT_VALUE(cardAgain, api::entity(identity));
    QCOMPARE(cardAgain.name(), u"Anna Schneider"_s);
  }
};

}  // namespace quillet::app

// The test needs an event loop but no window, so the guiless main gives it a QCoreApplication. The
// moc file is included because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(quillet::app::DocumentVaultRoadTest)
#include "document_vault_road_test.moc"
