// Workbench on the real core, over a short letter: an Arabic line with an
// emoji before a person's name, an IBAN line that names a second person, and
// an e-mail address. Selecting, protecting, undoing and unprotecting as they
// reach the core; the review's walk over the waiting words; protecting down
// held lines; switching the pack and the profile; reveals the core hides; a
// refusal kept as the trouble; a keep the disk refused; replies that come
// late or out of order; and disposal.
#include "core/session_state/workbench.h"

#include "core/messages.h"
#include "core/sentences.h"
#include "support/changed_snapshot.h"
#include "support/damaged_files.h"
#include "support/held_reply.h"
#include "support/real_core.h"
#include "support/sentences.h"

#include "bridge/api.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {
namespace {

// Read with "de": "Anna", "Schneider", "Peter" and "Braun" wait for the
// user's word, in this order; the IBAN and the address are protected.
const QString kLetter =
    u"\u0645\u0631\u062D\u0628\u0627 \U0001F600 Anna Schneider\n"
    u"IBAN DE89 3704 0044 0532 0130 00 von Peter Braun\n"
    u"anna.schneider@example.com"_s;

const QStringList kFirstReading{u"workspaceSnapshot"_s, u"nameCandidates"_s, u"returningDocument"_s};
const QStringList kRescan = QStringList{u"scan"_s} + kFirstReading;

Span spanOf(const QString& text, const QString& part) {
  const auto start = static_cast<quint32>(text.indexOf(part));
  return Span(start, start + static_cast<quint32>(part.size()));
}

QString textAt(const QString& text, const Span& span) {
  return text.mid(span.start(), span.end() - span.start());
}

// Keeps the cells sent for protecting down a column.
class KeepsCells : public ForwardingBridgeApi {
public:
  using ForwardingBridgeApi::ForwardingBridgeApi;
  mutable QList<Span> cells;

  Pending<CallResult<ProtectOutcome>> qCoreApiProtectCellInLines(quint32 session, const Span& cell, quint32 firstLine,
                                                                 quint32 lastLine, Scope scope,
                                                                 Kind kind) const override {
    cells << cell;
    return ForwardingBridgeApi::qCoreApiProtectCellInLines(session, cell, firstLine, lastLine, scope, kind);
  }
};

// Gives the workspace snapshot with its findings in the reverse order, so
// that the order of the list and the order of the text differ.
void listFindingsBackwards(testing::RealCore& core) {
  core.putInFront<testing::ChangesTheSnapshot>().change = [](const WorkspaceSnapshot& read) {
    QList<Finding> findings = read.findings();
    std::ranges::reverse(findings);
    return testing::withFindings(read, std::move(findings));
  };
}

// Holds back the answer to the next snapshot or inspection asked for.
class HoldsTheNextReply : public ForwardingBridgeApi {
public:
  using ForwardingBridgeApi::ForwardingBridgeApi;
  mutable bool holdASnapshot = false;
  mutable bool holdAnInspection = false;
  mutable testing::HeldReply<WorkspaceSnapshot> snapshot;
  mutable testing::HeldReply<SelectionView> inspection;

  Pending<CallResult<WorkspaceSnapshot>> qCoreApiWorkspaceSnapshot(quint32 session) const override {
    auto fromCore = ForwardingBridgeApi::qCoreApiWorkspaceSnapshot(session);
    if (!std::exchange(holdASnapshot, false)) return fromCore;
    return snapshot.hold(fromCore);
  }
  Pending<CallResult<SelectionView>> qCoreApiInspectSelection(quint32 session, const Span& selection) const override {
    auto fromCore = ForwardingBridgeApi::qCoreApiInspectSelection(session, selection);
    if (!std::exchange(holdAnInspection, false)) return fromCore;
    return inspection.hold(fromCore);
  }
};

// Refuses the answer to one finding, once, as the core refuses one it
// cannot keep; hands every other answer on.
class RefusesOneAnswer : public ForwardingBridgeApi {
public:
  using ForwardingBridgeApi::ForwardingBridgeApi;
  mutable std::optional<quint32> refuse;

  Pending<CallResult<ScanReport>> qCoreApiAnswerFinding(quint32 session, quint32 finding,
                                                        FindingAnswer answer) const override {
    if (refuse != finding) return ForwardingBridgeApi::qCoreApiAnswerFinding(session, finding, answer);
    refuse.reset();
    return failedAtOnce<ScanReport>(CallFailure(ApiError(ApiError_SessionChangedElsewhere())));
  }
};

// Keeps the reply of the hiding the Workbench sends without waiting: calls
// run on the core's threads in any order, and a reveal sent after it may
// otherwise be done first and then hidden.
class KeepsTheHiding : public ForwardingBridgeApi {
public:
  using ForwardingBridgeApi::ForwardingBridgeApi;
  mutable std::optional<Pending<CallResult<void>>> hiding;

  Pending<CallResult<void>> qCoreApiHideAllReveals() const override {
    hiding = ForwardingBridgeApi::qCoreApiHideAllReveals();
    return *hiding;
  }
};

}  // namespace

class WorkbenchTest : public testing::RealCoreTestCase {
  Q_OBJECT

  // A document of `text` opened with `pack` and read as the shell reads a
  // new one; null when a step failed (the test fails then).
  std::unique_ptr<Workbench> opened(const QString& text = kLetter, const QString& pack = u"de"_s) {
    const auto session = testing::awaited(api::openSession(std::nullopt, pack));
    if (!session || !*session) return nullptr;
    const auto imported = testing::awaited(api::importDocument(**session, u"letter.txt"_s, text.toUtf8(), DocumentKind::txt));
    if (!imported || !*imported) return nullptr;
    auto workbench = std::make_unique<Workbench>(pack, std::nullopt, **session);
    auto read = workbench->readTheScanThatArrivedWithIt();
    if (!QTest::qWaitFor([&] { return read.isDone(); }, testing::coreWaitMs)) return nullptr;
    if (!workbench->snapshot()) return nullptr;
    core_.forgetSent();
    return workbench;
  }

  static std::optional<quint32> idOf(const Workbench& workbench, const QString& word) {
    const QString& text = workbench.snapshot()->document().text();
    for (const Finding& finding : workbench.snapshot()->findings()) {
      if (textAt(text, finding.span()) == word) return finding.id();
    }
    return std::nullopt;
  }

  static QStringList waitingWords(const Workbench& workbench) {
    QStringList words;
    for (const Finding& finding : workbench.suggested()) {
      words << textAt(workbench.snapshot()->document().text(), finding.span());
    }
    return words;
  }

  static QString focusedWord(const Workbench& workbench) {
    const std::optional<Finding> focused = workbench.focusedFinding();
    return focused ? textAt(workbench.snapshot()->document().text(), focused->span()) : QString();
  }

private slots:
  void cleanup() {
    RealCoreTestCase::cleanup();
    sentences::theSentencesAreNow(QLocale(QLocale::English));
  }

  void aNewDocumentIsReadWhole() {
    AWAIT_VALUE(session, api::openSession(std::nullopt, u"de"_s));
    AWAIT_VALUE(imported, api::importDocument(session, u"letter.txt"_s, kLetter.toUtf8(), DocumentKind::txt));
    Q_UNUSED(imported);
    Workbench workbench(u"de"_s, std::nullopt, session);
    QCOMPARE(workbench.namesLanguage(), u"de"_s);
    QSignalSpy changed(&workbench, &Workbench::changed);
    core_.forgetSent();
    auto read = workbench.readTheScanThatArrivedWithIt();
    AWAIT_TASK(read);
    QCOMPARE(core_.sent(), kFirstReading);
    QCOMPARE(changed.count(), 3);
    QVERIFY(workbench.snapshot());
    QCOMPARE(workbench.snapshot()->document().text(), kLetter);
    QCOMPARE(waitingWords(workbench), (QStringList{u"Anna"_s, u"Schneider"_s, u"Peter"_s, u"Braun"_s}));
    QCOMPARE(workbench.snapshot()->tokens().size(), 2);
    QVERIFY(workbench.cameBack());
    QVERIFY2(!workbench.troubleToShow(), qPrintable(workbench.troubleToShow().value_or(QString())));
  }

  // A keep the disk refuses (a folder stands where the conversation's file
  // is written) reads as the latest changes not saved yet, with the core's
  // reason, and not as a place the user chose being refused.
  void aKeepTheDiskRefusedReadsAsNotSavedYet() {
    AWAIT_VALUE(created, api::vaultCreateWithPassphrase(u"a passphrase of some length"_s));
    Q_UNUSED(created);
    const auto workbench = opened();
    QVERIFY(workbench);
    AWAIT_VALUE(open, api::conversationOpen());
    QVERIFY(open);
    QVERIFY(testing::aFolderWhereTheKeepWrites(core_.dataDir(), *open));
    auto selected = workbench->select(spanOf(kLetter, u"von"_s));
    AWAIT_TASK(selected);
    auto protecting = workbench->protectSelection(Kind::custom);
    AWAIT_TASK(protecting);
    QVERIFY(protecting.result());

    const std::optional<ApiError> refused = workbench->snapshot()->trouble();
    QVERIFY(refused && refused->is<ApiError_StorageRefused>());
    QString reason = refused->as<ApiError_StorageRefused>()->reason().trimmed().sliced(1);
    if (reason.endsWith(u'.')) reason.chop(1);
    const auto around =
        messages::aroundTheValue([](const QString& why) { return testing::english().troubleNotSavedYet(why); });
    const std::optional<QString> shown = workbench->troubleToShow();
    QVERIFY(shown);
    QVERIFY2(shown->startsWith(around.before) && shown->endsWith(around.after), qPrintable(*shown));
    QVERIFY2(shown->contains(reason), qPrintable(*shown));
    // A keep still failing would hold the next test's data directory back.
    QVERIFY(testing::noFolderWhereTheKeepWrites(core_.dataDir(), *open));
  }

  // The core snaps the selection; protecting it puts its token in the
  // snapshot and reads the selection again; undoing takes it away.
  void selectProtectAndUndo() {
    const auto workbench = opened();
    QVERIFY(workbench);
    const QString& text = workbench->snapshot()->document().text();
    const Span name = spanOf(text, u"Anna Schneider"_s);

    auto selected = workbench->select(Span(name.start() + 1, name.end() - 2));
    AWAIT_TASK(selected);
    QCOMPARE(core_.sent(), QStringList{u"inspectSelection"_s});
    QVERIFY(workbench->selectionView());
    QCOMPARE(workbench->selection(), std::optional(workbench->selectionView()->span()));
    QCOMPARE(workbench->selection(), std::optional(name));
    QVERIFY(!workbench->selectionView()->blank());

    core_.forgetSent();
    const int tokensBefore = workbench->snapshot()->tokens().size();
    auto protecting = workbench->protectSelection(Kind::person);
    AWAIT_TASK(protecting);
    QCOMPARE(core_.sent(), (QStringList{u"protect"_s, u"workspaceSnapshot"_s, u"inspectSelection"_s}));
    const std::optional<ProtectOutcome>& outcome = protecting.result();
    QVERIFY(outcome);
    QVERIFY2(outcome->is<ProtectOutcome_Applied>(), qPrintable(outcome->toString()));
    const QString token = outcome->as<ProtectOutcome_Applied>()->token();
    const auto hasToken = [&](const Workbench& w) {
      return std::ranges::any_of(w.snapshot()->tokens(), [&](const TokenRow& row) { return row.token() == token; });
    };
    QVERIFY(hasToken(*workbench));
    QCOMPARE(workbench->snapshot()->tokens().size(), tokensBefore + 1);
    QCOMPARE(workbench->selection(), std::optional(name));
    QVERIFY(workbench->selectionView()->tokens().contains(token));
    QVERIFY(workbench->snapshot()->canUndo());

    core_.forgetSent();
    auto undone = workbench->undo();
    AWAIT_TASK(undone);
    QCOMPARE(core_.sent(), (QStringList{u"undoLastProtection"_s, u"workspaceSnapshot"_s, u"inspectSelection"_s}));
    QVERIFY(undone.result());
    QVERIFY2(undone.result()->is<UndoOutcome_Undone>(), qPrintable(undone.result()->toString()));
    QVERIFY(!hasToken(*workbench));
    QVERIFY(!workbench->selectionView()->tokens().contains(token));
    QVERIFY(!workbench->trouble());
  }

  void takingTheWordBefore() {
    const auto workbench = opened();
    QVERIFY(workbench);
    auto selected = workbench->select(spanOf(kLetter, u"Braun"_s));
    AWAIT_TASK(selected);
    QVERIFY(workbench->selectionView());
    QCOMPARE(workbench->selectionView()->wordBefore(), std::optional(spanOf(kLetter, u"Peter"_s)));
    core_.forgetSent();
    auto wider = workbench->alsoTakeTheWordBefore();
    AWAIT_TASK(wider);
    QCOMPARE(core_.sent(), QStringList{u"inspectSelection"_s});
    QCOMPARE(workbench->selection(), std::optional(spanOf(kLetter, u"Peter Braun"_s)));
  }

  // Nothing to ask about: no call; the view goes, nothing else.
  void anEmptySelectionSendsNothing() {
    const auto workbench = opened();
    QVERIFY(workbench);
    auto first = workbench->select(spanOf(kLetter, u"Peter"_s));
    AWAIT_TASK(first);
    QVERIFY(workbench->selectionView());
    core_.forgetSent();

    struct Case {
      const char* name;
      std::optional<Span> span;
    };
    const Case cases[] = {
        {"none", std::nullopt},
        {"empty", Span(7, 7)},
        {"backwards", Span(9, 4)},
    };
    for (const Case& c : cases) {
      QSignalSpy changed(workbench.get(), &Workbench::changed);
      auto selected = workbench->select(c.span);
      AWAIT_TASK(selected);
      QVERIFY2(!workbench->selectionView(), c.name);
      QVERIFY2(workbench->selection() == c.span, c.name);
      QVERIFY2(changed.count() == 1, c.name);
      auto protecting = workbench->protectSelection(Kind::person);
      AWAIT_TASK(protecting);
      QVERIFY2(!protecting.result(), c.name);
      auto wider = workbench->alsoTakeTheWordBefore();
      AWAIT_TASK(wider);
    }
    QCOMPARE(core_.sent(), QStringList());
  }

  // The core's refusal is the trouble, in the language of the moment; the
  // selection stays as it was, and nothing is read again.
  void aRefusedProtectionKeepsTheSelection() {
    const auto workbench = opened();
    QVERIFY(workbench);
    const Span blank = spanOf(kLetter, u" von "_s);
    auto selected = workbench->select(Span(blank.start(), blank.start() + 1));
    AWAIT_TASK(selected);
    const std::optional<Span> selection = workbench->selection();
    const std::optional<SelectionView> view = workbench->selectionView();
    QVERIFY(selection);

    sentences::theSentencesAreNow(QLocale(u"ar"_s));
    core_.forgetSent();
    QSignalSpy changed(workbench.get(), &Workbench::changed);
    auto protecting = workbench->protectSelection(Kind::person);
    AWAIT_TASK(protecting);
    QVERIFY(!protecting.result());
    QCOMPARE(core_.sent(), QStringList{u"protect"_s});
    QCOMPARE(changed.count(), 1);
    AWAIT_API_ERROR(refusal, api::protect(workbench->session(), *selection, Scope::conversation, Kind::person),
                    ApiError_BadSpan);
    QCOMPARE(workbench->trouble(), std::optional(messages::humanMessage(sentences::current(), ApiError(refusal))));
    QCOMPARE(workbench->troubleToShow(), workbench->trouble());
    QCOMPARE(workbench->selection(), selection);
    QCOMPARE(workbench->selectionView(), view);

    // The next success clears it.
    auto again = workbench->select(spanOf(kLetter, u"Peter"_s));
    AWAIT_TASK(again);
    QVERIFY(!workbench->trouble());
  }

  // Where the walk goes after an answer: the first other waiting word in
  // the order the snapshot lists them, and nowhere once none waits.
  void theWalk() {
    struct Case {
      const char* name;
      QStringList answeredBefore;  // answered before the review opens
      QString focus;               // focused before the answer; empty: as the review opens
      QString answered;
      FindingAnswer answer;
      bool backwards;  // the snapshot lists its findings backwards
      QString focusedAfter;
      bool walkingAfter;
    };
    const FindingAnswer notSensitive = FindingAnswer::notSensitive;
    const Case cases[] = {
        {"the focused word", {}, {}, u"Anna"_s, notSensitive, false, u"Schneider"_s, true},
        {"another than the focused word", {}, u"Peter"_s, u"Braun"_s, notSensitive, false, u"Anna"_s, true},
        {"with three waiting", {u"Schneider"_s}, u"Peter"_s, u"Peter"_s, notSensitive, false, u"Anna"_s, true},
        {"in snapshot order, not reading order", {}, {}, u"Braun"_s, notSensitive, true, u"Peter"_s, true},
        {"a word skipped still waits behind the others", {}, {}, u"Anna"_s, FindingAnswer::skip, false,
         u"Schneider"_s, true},
        {"the last, skipped, stays", {u"Anna"_s, u"Schneider"_s, u"Peter"_s}, {}, u"Braun"_s, FindingAnswer::skip,
         false, u"Braun"_s, true},
        {"the last", {u"Anna"_s, u"Schneider"_s, u"Peter"_s}, {}, u"Braun"_s, notSensitive, false, QString(), false},
    };
    for (const Case& c : cases) {
      if (c.backwards) listFindingsBackwards(core_);
      const auto workbench = opened();
      QVERIFY2(workbench, c.name);
      for (const QString& word : c.answeredBefore) {
        const auto answered = testing::awaited(api::answerFinding(workbench->session(), *idOf(*workbench, word),
                                                                  FindingAnswer::notSensitive));
        QVERIFY2(answered && *answered, c.name);
      }
      auto read = workbench->refresh();
      AWAIT_TASK(read);
      if (!c.focus.isEmpty()) workbench->focusOn(idOf(*workbench, c.focus));
      workbench->openReview();
      QVERIFY2(workbench->walking(), c.name);
      QVERIFY2(workbench->openPanel() == OpenPanel::review, c.name);
      QVERIFY2(workbench->focusedFinding(), c.name);
      if (c.focus.isEmpty()) QVERIFY2(*workbench->focused() == workbench->suggested().first().id(), c.name);

      auto answered = workbench->answer(*idOf(*workbench, c.answered), c.answer);
      AWAIT_TASK(answered);
      QVERIFY2(!workbench->trouble(), c.name);
      QVERIFY2(waitingWords(*workbench).contains(c.answered) == (c.answer == FindingAnswer::skip), c.name);
      QVERIFY2(focusedWord(*workbench) == c.focusedAfter, qPrintable(u"%1: %2"_s.arg(c.name, focusedWord(*workbench))));
      QVERIFY2(workbench->focused().has_value() == !c.focusedAfter.isEmpty(), c.name);
      QVERIFY2(workbench->walking() == c.walkingAfter, c.name);
      QVERIFY(core_.endTest());
      QVERIFY(core_.beginTest());
    }
  }

  // The walk goes on after a refusal, and its sentence outlasts the
  // re-reading of the snapshot and of the selection.
  void aRefusedAnswerKeepsItsSentence() {
    const auto workbench = opened();
    QVERIFY(workbench);
    auto selected = workbench->select(spanOf(kLetter, u"Peter"_s));
    AWAIT_TASK(selected);
    workbench->openReview();
    QCOMPARE(focusedWord(*workbench), u"Anna"_s);

    // No vault to remember it in.
    core_.forgetSent();
    QSignalSpy changed(workbench.get(), &Workbench::changed);
    auto answered = workbench->answer(*idOf(*workbench, u"Anna"_s), FindingAnswer::protectAndRemember);
    AWAIT_TASK(answered);
    QCOMPARE(core_.sent(), (QStringList{u"answerFinding"_s, u"workspaceSnapshot"_s, u"inspectSelection"_s}));
    QVERIFY(workbench->trouble());
    const auto refusal = testing::awaited(
        api::answerFinding(workbench->session(), *idOf(*workbench, u"Anna"_s), FindingAnswer::protectAndRemember));
    QVERIFY(refusal && !*refusal);
    QCOMPARE(workbench->trouble(), std::optional(messages::humanMessage(sentences::current(), refusal->error())));
    QVERIFY(workbench->selectionView());
    QCOMPARE(waitingWords(*workbench).size(), 4);
    QCOMPARE(focusedWord(*workbench), u"Schneider"_s);
    QVERIFY(workbench->walking());
    QCOMPARE(changed.count(), 3);
  }

  // The cell is the character at the offset, clamped into the text and
  // whole when it is written with two units, and its column is protected
  // in both held lines; nothing is sent without held lines.
  void protectingDownAColumn() {
    const QString table = u"Name;Ort\nAnna;Berlin\nPeter;Hamburg \U0001F3E0"_s;
    struct Case {
      const char* name;
      qsizetype offset;
      Span cell;
    };
    const qsizetype house = table.size() - 2;
    const Case cases[] = {
        {"past the end", table.size() + 40, Span(house, house + 2)},
        {"at the last unit", table.size() - 1, Span(house, house + 2)},
        {"before the start", -3, Span(0, 1)},
        {"in a cell", table.indexOf(u"Berlin"_s) + 2, Span(table.indexOf(u"Berlin"_s) + 2, table.indexOf(u"Berlin"_s) + 3)},
    };
    for (const Case& c : cases) {
      auto& keeps = core_.putInFront<KeepsCells>();
      const auto workbench = opened(table);
      QVERIFY2(workbench, c.name);
      auto nothingHeld = workbench->protectColumnAt(c.offset);
      AWAIT_TASK(nothingHeld);
      QVERIFY2(!nothingHeld.result(), c.name);
      QVERIFY2(core_.sent().isEmpty(), c.name);

      auto held = workbench->holdLines(1, 2);
      AWAIT_TASK(held);
      QVERIFY2(workbench->lineSelection(), c.name);
      const LineSelection before = *workbench->lineSelection();
      QVERIFY2(before.lines() == 2, c.name);
      const int tokensBefore = workbench->snapshot()->tokens().size();
      core_.forgetSent();
      auto protecting = workbench->protectColumnAt(c.offset);
      AWAIT_TASK(protecting);
      QVERIFY2(keeps.cells == QList<Span>{c.cell},
               qPrintable(u"%1: %2"_s.arg(c.name, keeps.cells.isEmpty() ? QString() : keeps.cells.first().toString())));
      QVERIFY2(protecting.result(), qPrintable(workbench->trouble().value_or(QString())));
      QVERIFY2(protecting.result()->is<ProtectOutcome_Applied>(), qPrintable(protecting.result()->toString()));
      QVERIFY2(protecting.result()->as<ProtectOutcome_Applied>()->places() == 2, c.name);
      QVERIFY2(core_.sent() == (QStringList{u"inspectSelection"_s, u"protectCellInLines"_s, u"workspaceSnapshot"_s,
                                            u"lineSelection"_s}),
               qPrintable(core_.sent().join(u' ')));
      QVERIFY2(workbench->snapshot()->tokens().size() > tokensBefore, c.name);
      QVERIFY2(workbench->heldLines() == std::pair(1u, 2u), c.name);
      QVERIFY2(workbench->lineSelection()->protectedCells() > before.protectedCells(), c.name);
      QVERIFY(core_.endTest());
      QVERIFY(core_.beginTest());
    }
  }

  // Released while their count is on its way: the count is for no lines.
  void linesReleasedBeforeTheirCount() {
    const auto workbench = opened();
    QVERIFY(workbench);
    auto held = workbench->holdLines(0, 2);
    QCOMPARE(workbench->heldLines(), std::pair(0u, 2u));
    workbench->releaseLines();
    AWAIT_TASK(held);
    QCOMPARE(core_.sent(), QStringList{u"lineSelection"_s});
    QVERIFY(!workbench->heldLines());
    QVERIFY(!workbench->lineSelection());
  }

  // Unprotecting reads the snapshot again; asking why reads nothing.
  void unprotectingAndAskingWhy() {
    const auto workbench = opened();
    QVERIFY(workbench);
    const Span iban = spanOf(kLetter, u"DE89 3704 0044 0532 0130 00"_s);
    auto explained = workbench->why(iban);
    AWAIT_TASK(explained);
    QVERIFY(explained.result());
    QCOMPARE(core_.sent(), QStringList{u"explain"_s});

    core_.forgetSent();
    auto undone = workbench->unprotect(iban);
    AWAIT_TASK(undone);
    QVERIFY(undone.result());
    QVERIFY2(undone.result()->is<UndoOutcome_Undone>(), qPrintable(undone.result()->toString()));
    QCOMPARE(core_.sent(), (QStringList{u"unprotect"_s, u"workspaceSnapshot"_s}));
    QCOMPARE(workbench->snapshot()->tokens().size(), 1);

    core_.forgetSent();
    auto everywhere = workbench->unprotectEveryPlace(spanOf(kLetter, u"anna.schneider@example.com"_s));
    AWAIT_TASK(everywhere);
    QVERIFY(everywhere.result());
    QCOMPARE(core_.sent(), (QStringList{u"unprotectEveryPlace"_s, u"workspaceSnapshot"_s}));
    QVERIFY(workbench->snapshot()->tokens().isEmpty());
    QVERIFY(!workbench->trouble());

    // Refused: the snapshot is read first, then the refusal is told once
    // more, and the focus stays.
    workbench->focusOn(idOf(*workbench, u"Peter"_s));
    core_.forgetSent();
    QSignalSpy changed(workbench.get(), &Workbench::changed);
    const Span outside(9000, 9005);
    auto refused = workbench->unprotectEveryPlace(outside);
    AWAIT_TASK(refused);
    QVERIFY(!refused.result());
    QCOMPARE(core_.sent(), (QStringList{u"unprotectEveryPlace"_s, u"workspaceSnapshot"_s}));
    const auto refusal = testing::awaited(api::unprotectEveryPlace(workbench->session(), outside));
    QVERIFY(refusal && !*refusal);
    QCOMPARE(workbench->trouble(), std::optional(messages::humanMessage(sentences::current(), refusal->error())));
    QCOMPARE(changed.count(), 2);
    QCOMPARE(focusedWord(*workbench), u"Peter"_s);

    auto unexplained = workbench->why(outside);
    AWAIT_TASK(unexplained);
    QVERIFY(!unexplained.result());
    QVERIFY(workbench->trouble());
  }

  void switchingTheProfile() {
    const auto workbench = opened();
    QVERIFY(workbench);
    auto none = workbench->switchProfile(std::nullopt);
    AWAIT_TASK(none);
    QVERIFY2(!none.result(), qPrintable(none.result().value_or(QString())));
    QCOMPARE(core_.sent(), (QStringList{u"switchProfile"_s, u"workspaceSnapshot"_s}));
    QVERIFY(!workbench->trouble());
    QCOMPARE(workbench->profile(), workbench->snapshot()->profile());

    AWAIT_DONE(api::closeSession(workbench->session()));
    core_.forgetSent();
    auto closed = workbench->switchProfile(std::nullopt);
    AWAIT_TASK(closed);
    QCOMPARE(closed.result(),
             std::optional(messages::humanMessage(sentences::current(), ApiError(ApiError_InvalidSession()))));
    QCOMPARE(workbench->trouble(), closed.result());
    QCOMPARE(core_.sent(), QStringList{u"switchProfile"_s});
  }

  void switchingThePack() {
    const auto workbench = opened();
    QVERIFY(workbench);
    QSignalSpy changed(workbench.get(), &Workbench::changed);

    auto same = workbench->switchPack(u"de"_s);
    AWAIT_TASK(same);
    QCOMPARE(same.result(), std::nullopt);
    QCOMPARE(core_.sent(), QStringList());
    QCOMPARE(changed.count(), 0);

    // A refusal is handed back, the document rescanned all the same.
    auto unknown = workbench->switchPack(u"xx"_s);
    AWAIT_TASK(unknown);
    QVERIFY(unknown.result());
    QCOMPARE(core_.sent(), QStringList{u"switchPack"_s} + kRescan);
    AWAIT_API_ERROR(refusal, api::switchPack(workbench->session(), u"xx"_s), ApiError_NotFound);
    QCOMPARE(*unknown.result(), messages::humanMessage(sentences::current(), ApiError(refusal)));
    QCOMPARE(workbench->pack(), u"de"_s);
    QCOMPARE(workbench->namesLanguage(), u"de"_s);
    QVERIFY(!workbench->busy());
    QVERIFY2(!workbench->trouble(), "the rescan that followed succeeded");

    core_.forgetSent();
    auto english = workbench->switchPack(u"en"_s);
    AWAIT_TASK(english);
    QCOMPARE(english.result(), std::nullopt);
    QCOMPARE(core_.sent(), QStringList{u"switchPack"_s} + kRescan);
    QCOMPARE(workbench->pack(), u"en"_s);
    QCOMPARE(workbench->namesLanguage(), u"en"_s);
  }

  void aRescanAfterTheVault() {
    const auto workbench = opened();
    QVERIFY(workbench);
    auto rescanned = workbench->rescanAfterVault();
    AWAIT_TASK(rescanned);
    QCOMPARE(core_.sent(), kRescan);
    QCOMPARE(workbench->vaultNote(), std::optional(sentences::current().afterTheVaultOpened()));
    QVERIFY(!workbench->busy());
  }

  // A run of answers over words that come back: the first answer to a word
  // takes its other places with it, so the run answers each word once,
  // stops when the core says nothing waits and reads the document once at
  // the end. A run that went on answering what no longer waited read the
  // whole document again and again, long after the panel said nothing was
  // waiting. A word in capitals is another word to the core, answered on
  // its own; a word whose answer the core refused is answered at its next
  // place, and the refusal stays the trouble.
  void aRunStopsOnceNothingWaits() {
    struct Case {
      const char* name;
      QString text;
      FindingAnswer answer;
      int answers;  // reach the core
      QString refused = {};  // the word whose first answer the core refuses
    };
    const QString again = u"Anna Schneider schrieb an Peter Braun.\n"_s;
    // A word that comes back before the run has answered every other one,
    // and sooner than the document is read again.
    const QString soon = u"Anna Schneider, Anna Schneider und Peter Braun.\n"_s;
    const QString capitals = u"ANNA SCHNEIDER schrieb an Anna Schneider und Peter Braun.\n"_s;
    const Case cases[] = {
        {"each word once", kLetter, FindingAnswer::protect, 4},
        {"words that come back, protected", again.repeated(6), FindingAnswer::protect, 4},
        {"words that come back, left in the clear", again.repeated(6), FindingAnswer::notSensitive, 4},
        {"words that come back soon, protected", soon, FindingAnswer::protect, 4},
        {"words that come back soon, left in the clear", soon, FindingAnswer::notSensitive, 4},
        {"the same name in capitals and not", capitals.repeated(3), FindingAnswer::protect, 6},
        {"a word whose first answer is refused", again.repeated(6), FindingAnswer::protect, 4, u"Schneider"_s},
    };
    const QString refusal = messages::humanMessage(sentences::current(), ApiError(ApiError_SessionChangedElsewhere()));
    for (const Case& c : cases) {
      const auto workbench = opened(c.text);
      QVERIFY2(workbench, c.name);
      QList<quint32> waiting;
      for (const Finding& finding : workbench->suggested()) waiting << finding.id();
      QVERIFY2(waiting.size() >= c.answers, c.name);
      if (!c.refused.isEmpty()) {
        auto& refuses = core_.putInFront<RefusesOneAnswer>();
        refuses.refuse = idOf(*workbench, c.refused);
        QVERIFY2(refuses.refuse, c.name);
      }
      QSignalSpy changed(workbench.get(), &Workbench::changed);
      auto run = workbench->answerEach(waiting, c.answer);
      AWAIT_TASK(run);
      QStringList expected(c.answers, u"answerFinding"_s);
      expected << u"workspaceSnapshot"_s;
      QVERIFY2(core_.sent() == expected, qPrintable(u"%1: %2"_s.arg(c.name, core_.sent().join(u' '))));
      const QString left = waitingWords(*workbench).join(u", "_s);
      QVERIFY2(left.isEmpty(), qPrintable(u"%1: %2 left waiting"_s.arg(QLatin1StringView(c.name), left)));
      QVERIFY2(!workbench->answeringEach(), c.name);
      QVERIFY2(workbench->trouble() == (c.refused.isEmpty() ? std::nullopt : std::optional(refusal)), c.name);
      // Its start, a refusal, the reading at its end, and the walk's step
      // after it.
      const int notices = c.refused.isEmpty() ? 3 : 4;
      QVERIFY2(changed.count() == notices, qPrintable(u"%1: %2"_s.arg(c.name).arg(changed.count())));
      QVERIFY(core_.endTest());
      QVERIFY(core_.beginTest());
    }
  }

  // Each change says which part moved, just before changed(), so that a
  // widget that shows only that part need not look at the rest.
  void theNarrowNotices() {
    const auto workbench = opened();
    QVERIFY(workbench);
    const QString iban = workbench->snapshot()->tokens().at(1).token();
    struct Case {
      const char* name;
      std::function<Task<>(Workbench&)> act;
      QStringList notices;  // in the order told
    };
    const Case cases[] = {
        {"the same document read again", [](Workbench& w) { return w.refresh(); }, {u"changed"_s}},
        {"an answer", [](Workbench& w) { return w.answer(w.suggested().first().id(), FindingAnswer::protect); },
         {u"snapshot"_s, u"changed"_s, u"changed"_s}},
        {"a value revealed", [iban](Workbench& w) { return w.reveal(iban); }, {u"revealed"_s, u"changed"_s}},
        {"and hidden", [iban](Workbench& w) { return w.hideToken(iban); }, {u"revealed"_s, u"changed"_s}},
        {"the candidates read", [](Workbench& w) { return w.refreshCandidates(); },
         {u"candidates"_s, u"changed"_s}},
        {"the user's names read", [](Workbench& w) { return w.refreshUserNames(); },
         {u"userNames"_s, u"changed"_s}},
    };
    QStringList heard;
    connect(workbench.get(), &Workbench::changed, this, [&] { heard << u"changed"_s; });
    connect(workbench.get(), &Workbench::snapshotChanged, this, [&] { heard << u"snapshot"_s; });
    connect(workbench.get(), &Workbench::revealedChanged, this, [&] { heard << u"revealed"_s; });
    connect(workbench.get(), &Workbench::candidatesChanged, this, [&] { heard << u"candidates"_s; });
    connect(workbench.get(), &Workbench::userNamesChanged, this, [&] { heard << u"userNames"_s; });
    connect(workbench.get(), &Workbench::waitingCounted, this, [&] { heard << u"counted"_s; });
    for (const Case& c : cases) {
      heard.clear();
      auto acted = c.act(*workbench);
      AWAIT_TASK(acted);
      QVERIFY2(heard == c.notices, qPrintable(u"%1: %2"_s.arg(c.name, heard.join(u' '))));
    }
    heard.clear();
    workbench->ignoreCandidate(u"Braun"_s);
    QCOMPARE(heard, (QStringList{u"candidates"_s, u"changed"_s}));
  }

  // The core hides a reveal when the window is hidden; the next sync
  // forgets it. With nothing revealed, no call and no notification.
  void revealsTheCoreHid() {
    const auto workbench = opened();
    QVERIFY(workbench);
    QSignalSpy changed(workbench.get(), &Workbench::changed);
    auto& hiding = core_.putInFront<KeepsTheHiding>();

    auto nothing = workbench->syncReveals();
    AWAIT_TASK(nothing);
    workbench->hideEverything();
    QCOMPARE(changed.count(), 0);
    QCOMPARE(core_.sent(), QStringList{u"hideAllReveals"_s});

    QCOMPARE(workbench->snapshot()->tokens().size(), 2);
    const QString iban = workbench->snapshot()->tokens().at(1).token();
    QVERIFY(iban.contains(u"IBAN"_s));
    AWAIT_VERIFY(hiding.hiding && hiding.hiding->isDone());
    core_.forgetSent();
    auto revealed = workbench->reveal(iban);
    AWAIT_TASK(revealed);
    QCOMPARE(workbench->revealed().value(iban), u"DE89 3704 0044 0532 0130 00"_s);
    auto stillThere = workbench->syncReveals();
    AWAIT_TASK(stillThere);
    QCOMPARE(workbench->revealed().size(), 1);
    const int notified = changed.count();

    AWAIT_DONE(api::windowHidden());
    auto synced = workbench->syncReveals();
    AWAIT_TASK(synced);
    QVERIFY(workbench->revealed().isEmpty());
    QCOMPARE(changed.count(), notified + 1);
    QCOMPARE(core_.sent(), (QStringList{u"reveal"_s, u"revealedTokens"_s, u"windowHidden"_s, u"revealedTokens"_s}));

    // A token the core does not know is the trouble; nothing is revealed.
    auto unknown = workbench->reveal(u"__Q_0000_IBAN_0000__"_s);
    AWAIT_TASK(unknown);
    QVERIFY(workbench->revealed().isEmpty());
    QCOMPARE(workbench->trouble(),
             std::optional(messages::humanMessage(sentences::current(), ApiError(ApiError_UnknownToken()))));
  }

  // When the core cannot say what is still revealed, nothing is shown.
  void revealsOfADocumentTheCoreClosed() {
    const auto workbench = opened();
    QVERIFY(workbench);
    QVERIFY(!workbench->snapshot()->tokens().isEmpty());
    const QString email = workbench->snapshot()->tokens().first().token();
    auto revealed = workbench->reveal(email);
    AWAIT_TASK(revealed);
    QCOMPARE(workbench->revealed().size(), 1);
    auto hidden = workbench->hideToken(email);
    QVERIFY(workbench->revealed().isEmpty());
    AWAIT_TASK(hidden);
    QVERIFY(!workbench->trouble());
    auto again = workbench->reveal(email);
    AWAIT_TASK(again);

    AWAIT_DONE(api::closeSession(workbench->session()));
    QSignalSpy changed(workbench.get(), &Workbench::changed);
    auto synced = workbench->syncReveals();
    AWAIT_TASK(synced);
    QVERIFY(workbench->revealed().isEmpty());
    QCOMPARE(workbench->trouble(),
             std::optional(messages::humanMessage(sentences::current(), ApiError(ApiError_InvalidSession()))));
    QCOMPARE(changed.count(), 1);
  }

  // Replies come in the order the core finishes them.
  void anAnswerOlderThanWhatIsShownIsDropped() {
    const auto workbench = opened();
    QVERIFY(workbench);
    auto& holds = core_.putInFront<HoldsTheNextReply>();

    holds.holdASnapshot = true;
    auto older = workbench->refresh();
    AWAIT_VERIFY(holds.snapshot.answered());
    AWAIT_VALUE(protectedNow, api::protect(workbench->session(), spanOf(kLetter, u"Peter Braun"_s),
                                           Scope::conversation, Kind::person));
    Q_UNUSED(protectedNow);
    auto newer = workbench->refresh();
    AWAIT_TASK(newer);
    const WorkspaceSnapshot shown = *workbench->snapshot();
    holds.snapshot.letThrough();
    AWAIT_TASK(older);
    QCOMPARE(*workbench->snapshot(), shown);
    QCOMPARE(workbench->snapshot()->tokens().size(), 3);

    holds.holdAnInspection = true;
    auto first = workbench->select(spanOf(kLetter, u"Anna"_s));
    AWAIT_VERIFY(holds.inspection.answered());
    auto second = workbench->select(spanOf(kLetter, u"anna.schneider@example.com"_s));
    AWAIT_TASK(second);
    const SelectionView view = *workbench->selectionView();
    holds.inspection.letThrough();
    AWAIT_TASK(first);
    QCOMPARE(workbench->selectionView(), std::optional(view));
    QCOMPARE(workbench->selection(), std::optional(spanOf(kLetter, u"anna.schneider@example.com"_s)));
  }

  // Disposal closes the document; what is still under way lands and may
  // keep what it read, but tells nobody, and the lists read for panels are
  // dropped.
  void disposedWhileItsRefreshWaits() {
    const auto workbench = opened();
    QVERIFY(workbench);
    const quint32 session = workbench->session();
    AWAIT_VALUE(models, api::models());
    QVERIFY(!models.isEmpty());

    int heard = 0;
    connect(workbench.get(), &Workbench::changed, this, [&heard] { ++heard; });
    auto refreshed = workbench->refresh();
    auto modelsRead = workbench->refreshModels();
    auto namesRead = workbench->refreshUserNames();
    workbench->dispose();
    QVERIFY(workbench->disposed());
    // A listener that comes too late hears nothing either.
    connect(workbench.get(), &Workbench::changed, this, [&heard] { ++heard; });
    AWAIT_TASK(refreshed);
    AWAIT_TASK(modelsRead);
    AWAIT_TASK(namesRead);
    AWAIT_VERIFY2(core_.sent().contains(u"closeSession"_s), qPrintable(core_.sent().join(u", "_s)));
    QCOMPARE(heard, 0);
    QVERIFY(workbench->models().isEmpty());
    QVERIFY(workbench->snapshot());
    workbench->dispose();
    QCOMPARE(core_.sent().count(u"closeSession"_s), 1);
    AWAIT_API_ERROR(gone, api::workspaceSnapshot(session), ApiError_InvalidSession);
  }

  // Deleted while a reply is held back: the reply lands on nothing.
  void deletedWhileItWaits() {
    auto workbench = opened();
    QVERIFY(workbench);
    auto& holds = core_.putInFront<HoldsTheNextReply>();
    holds.holdASnapshot = true;
    auto refreshed = workbench->refresh();
    AWAIT_VERIFY(holds.snapshot.answered());
    workbench->dispose();
    workbench.reset();
    holds.snapshot.letThrough();
    QVERIFY(refreshed.isAbandoned());
    QVERIFY(!refreshed.isDone());
  }

  // The panels' readings are kept while it lives.
  void theListsReadForThePanels() {
    const auto workbench = opened();
    QVERIFY(workbench);
    auto models = workbench->refreshModels();
    AWAIT_TASK(models);
    QVERIFY(!workbench->models().isEmpty());
    auto names = workbench->refreshUserNames();
    AWAIT_TASK(names);
    QCOMPARE(core_.sent(), (QStringList{u"models"_s, u"userNames"_s, u"userLists"_s}));
    QVERIFY(!workbench->trouble());
  }

  void thePanelsBesideTheColumns() {
    const auto workbench = opened();
    QVERIFY(workbench);
    QCOMPARE(workbench->openPanel(), OpenPanel::none);
    workbench->openTokens(true);
    QCOMPARE(workbench->openPanel(), OpenPanel::tokens);
    workbench->closeReview();
    QCOMPARE(workbench->openPanel(), OpenPanel::tokens);
    workbench->openReview();
    workbench->openTokens(false);
    QCOMPARE(workbench->openPanel(), OpenPanel::review);
    workbench->closeReview();
    QCOMPARE(workbench->openPanel(), OpenPanel::none);
    QVERIFY2(workbench->walking(), "closing the panel does not end the walk");
    workbench->showChips(false);
    QVERIFY(!workbench->chips());
    QCOMPARE(core_.sent(), QStringList());
  }

  // A refusal that names waiting words opens the review at the one that
  // comes first in the text, whatever the list's order.
  void theReviewOpensAtTheFirstWaitingWord() {
    listFindingsBackwards(core_);
    const auto workbench = opened();
    QVERIFY(workbench);
    QVERIFY(workbench->openTheReviewAtTheFirstWaitingWord(u"Words still wait."_s));
    QCOMPARE(focusedWord(*workbench), u"Anna"_s);
    QCOMPARE(workbench->trouble(), std::optional(u"Words still wait."_s));
    QCOMPARE(workbench->openPanel(), OpenPanel::review);
    QVERIFY(workbench->walking());

    const auto plain = opened(u"Nothing here to wait for."_s);
    QVERIFY(plain);
    QVERIFY(!plain->openTheReviewAtTheFirstWaitingWord(u"Words still wait."_s));
    QVERIFY(!plain->trouble());
    QCOMPARE(plain->openPanel(), OpenPanel::none);
  }

  void theImportReport() {
    const auto workbench = opened();
    QVERIFY(workbench);
    AWAIT_VALUE(report, workbench->reportText());
    QVERIFY2(report.startsWith(u"Quillet \u2014 document report\n"_s), qPrintable(report));
    QVERIFY2(report.contains(u"(Person \u00D74)"_s), qPrintable(report));
  }
};

}  // namespace quillet::app

QTEST_GUILESS_MAIN(quillet::app::WorkbenchTest)
#include "workbench_test.moc"
