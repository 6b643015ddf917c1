// The workspace's bands on the real core: the scan band from the snapshots of
// a question typed alone, a document kept and opened again, a rescan the
// vault caused, a document never scanned, and one scanned on import, with
// the share of its width between the counts and the vault note; the band's
// progress while a rescan waits for the core, with the window live; the
// came-back band; the held-lines band before and after the core answers;
// the Safe column's footer and the way through the open questions; the
// way-in strip; and the three empty parts with their question box.
#include "screens/workspace_bands/came_back_band.h"
#include "screens/workspace_bands/line_band.h"
#include "screens/workspace_bands/safe_footer.h"
#include "screens/workspace_bands/scan_band.h"
#include "screens/workspace_bands/the_question.h"
#include "screens/workspace_bands/the_way_in.h"
#include "screens/workspace_bands/three_parts_empty.h"

#include "came_back_support.h"
#include "controls_support.h"
#include "open_workbench_support.h"
#include "core/messages.h"
#include "core/what_came_back.h"
#include "core/session_state/ground.h"
#include "support/held_reply.h"
#include "support/real_core.h"
#include "support/sentences.h"
#include "widgets/bits/eliding_label.h"
#include "widgets/bits/q_button.h"

#include "bridge/api.h"

#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {
namespace {

// Two names wait; the IBAN and the address are protected at once.
const QString kLetter =
    u"Dear Peter Braun,\n"
    u"IBAN DE89 3704 0044 0532 0130 00\n"
    u"anna.schneider@example.com\n"_s;

// Five values protected at once, no name to wait for.
const QString kFiveValues =
    u"a.one@example.com\nb.two@example.com\nc.three@example.com\nd.four@example.com\ne.five@example.com\n"_s;

const QString kPassphrase = u"a passphrase of some length"_s;

using testing::english;

// Holds back the core's answer to the scan until the test lets it through.
class HoldsTheScan : public ForwardingBridgeApi {
 public:
  using ForwardingBridgeApi::ForwardingBridgeApi;
  mutable testing::HeldReply<ScanReport> scan;

  Pending<CallResult<ScanReport>> qCoreApiScan(quint32 session) const override {
    return scan.hold(ForwardingBridgeApi::qCoreApiScan(session));
  }
};

// Answers whether the document came back with a document of the test's.
class CameBackAs : public ForwardingBridgeApi {
 public:
  using ForwardingBridgeApi::ForwardingBridgeApi;
  mutable std::optional<ReturnedDocument> document;

  Pending<CallResult<ReturnedDocument>> qCoreApiReturningDocument(quint32 session) const override {
    if (!document) return ForwardingBridgeApi::qCoreApiReturningDocument(session);
    Pending<CallResult<ReturnedDocument>> answer;
    answer.complete(*document);
    return answer;
  }
};

QString headline(const QWidget& band) { return band.findChild<QLabel*>(u"scan-band-headline"_s)->text(); }
ElidingLabel* counts(const QWidget& band) { return band.findChild<ElidingLabel*>(u"scan-band-counts"_s); }
VaultNote* note(const QWidget& band) { return band.findChild<VaultNote*>(); }
QProgressBar* progress(const QWidget& band) { return band.findChild<QProgressBar*>(); }

}  // namespace

class WorkspaceBandsTest : public testing::RealCoreTestCase {
  Q_OBJECT

  // Never read: the scan band names a language through it.
  Ground ground_;

  template <class T>
  static bool finished(Task<T>& task) {
    return QTest::qWaitFor([&] { return task.isDone(); }, testing::coreWaitMs);
  }

 private slots:
  void theShareOfTheBand() {
    struct Case {
      const char* name;
      int room, counts, note;
      std::pair<int, int> share;
    };
    const QList<Case> cases{
        {"both fit", 600, 200, 300, {200, 300}},
        {"both want more", 300, 400, 400, {100, 200}},
        {"a short note leaves its share", 300, 400, 50, {250, 50}},
        {"short counts leave theirs", 300, 40, 400, {40, 260}},
        {"no room", -20, 100, 100, {0, 0}},
    };
    for (const Case& c : cases) QVERIFY2(app::theShareOfTheBand(c.room, c.counts, c.note) == c.share, c.name);
  }

  // A question typed with nothing else, the vault locked: scanned as typed,
  // and the vault note with its link.
  void typedAloneWithTheVaultLocked() {
    QVERIFY(testing::aLockedVault(kPassphrase));
    auto workbench = testing::aWorkbenchWithNothingIn();
    QVERIFY(workbench);
    int opened = 0;
    auto* band = new Band(english(), ground_, *workbench, [&] { ++opened; });
    testing::InAWindow shown(band, 1100);
    QVERIFY(shown.shown());
    QCOMPARE(headline(*band), english().notScannedYet());
    QVERIFY(!note(*band)->isVisible());

    auto typed = workbench->setQuestion(u"Ask Anna about the lease"_s);
    QVERIFY(finished(typed));
    QCOMPARE(headline(*band), english().scannedAsYouTyped());
    QVERIFY(!counts(*band)->isVisible());
    QVERIFY(note(*band)->isVisible());
    QCOMPARE(note(*band)->text(), english().vaultLockedRulesAndPackRan());
    QCOMPARE(note(*band)->linkWord(), english().unlock());
    QTest::keyClick(note(*band), Qt::Key_Space);
    QTest::mouseClick(note(*band), Qt::LeftButton);
    QCOMPARE(opened, 2);
    QVERIFY(quillet::testing::controlsBreakingTheRule(shown.window).isEmpty());
  }

  // A document kept in a conversation and opened again is scanned before it
  // is shown: with nothing waiting it stands as it was kept, with its marks;
  // with words waiting it reads as a newly opened one, with its counts. A
  // rescan by hand afterwards says so.
  void aKeptDocumentOpenedAgain() {
    struct Case {
      const char* name;
      QString text;
      bool waits;
    };
    const QList<Case> cases{
        {"every protection decided", kFiveValues, false},
        {"names still waiting", kLetter, true},
    };
    AWAIT_VALUE(made, api::vaultCreateWithPassphrase(kPassphrase));
    Q_UNUSED(made);
    for (const Case& c : cases) {
      AWAIT_VALUE(first, api::openSession(std::nullopt, u"en"_s));
      AWAIT_VALUE(conversation, api::conversationBegin(QString::fromUtf8(c.name), first));
      AWAIT_DONE(api::importDocument(first, u"kept.txt"_s, c.text.toUtf8(), DocumentKind::txt));
      AWAIT_VALUE(kept, api::keptDocuments(conversation.id()));
      QVERIFY2(!kept.isEmpty(), c.name);
      AWAIT_VALUE(second, api::openSession(std::nullopt, u"en"_s));
      AWAIT_DONE(api::openKeptDocument(conversation.id(), kept.first().number(), kept.first().chat(), second));
      Workbench workbench(u"en"_s, std::nullopt, second);
      auto scanned = workbench.scanAsKept(true);
      QVERIFY2(finished(scanned), c.name);
      QVERIFY2(!scanned.result(), c.name);
      auto read = workbench.readTheScanThatArrivedWithIt();
      QVERIFY2(finished(read), c.name);
      const WorkspaceSnapshot& s = *workbench.snapshot();
      QCOMPARE(s.needYourWord() > 0, c.waits);

      auto* band = new Band(english(), ground_, workbench, {});
      testing::InAWindow shown(band, 1100);
      QVERIFY2(shown.shown(), c.name);
      if (c.waits) {
        QCOMPARE(headline(*band), english().scannedOnImport());
        QCOMPARE(counts(*band)->text(), english().protectedAutomaticallyNeedYourWord(
                                            s.protectedAutomatically(), s.needYourWord(), s.normal()));
      } else {
        QCOMPARE(headline(*band), english().asItWasKept());
        QCOMPARE(counts(*band)->text(), english().alreadyProtectedNothingScanned(5));
      }
      QVERIFY2(!note(*band)->isVisible(), c.name);

      auto rescanned = workbench.rescan();
      QVERIFY2(finished(rescanned), c.name);
      QCOMPARE(headline(*band), english().lastScanManualRescan());
    }
  }

  // On import, after a rescan by hand, after one the vault caused.
  void whatCausedTheScan() {
    auto workbench = testing::aWorkbenchOver(kLetter);
    QVERIFY(workbench);
    auto* band = new Band(english(), ground_, *workbench, {});
    testing::InAWindow shown(band, 1100);
    QVERIFY(shown.shown());
    const auto countsNow = [&] {
      const WorkspaceSnapshot& s = *workbench->snapshot();
      return english().protectedAutomaticallyNeedYourWord(s.protectedAutomatically(), s.needYourWord(), s.normal());
    };
    QCOMPARE(headline(*band), english().scannedOnImport());
    QCOMPARE(counts(*band)->text(), countsNow());
    QVERIFY(note(*band)->isVisible());
    QCOMPARE(note(*band)->linkWord(), english().createAVault());

    auto rescanned = workbench->rescan();
    QVERIFY(finished(rescanned));
    QCOMPARE(headline(*band), english().lastScanManualRescan());

    auto afterVault = workbench->rescanAfterVault();
    QVERIFY(finished(afterVault));
    QCOMPARE(headline(*band), english().lastScanNote(english().afterTheVaultOpened()));
    QCOMPARE(counts(*band)->text(), countsNow());
  }

  // Where the counts and the note both want more than the band has, the
  // note has two thirds; both are cut, neither overlaps the other.
  void aNarrowBandShares() {
    auto workbench = testing::aWorkbenchOver(kLetter);
    QVERIFY(workbench);
    auto* band = new Band(english(), ground_, *workbench, {});
    testing::InAWindow shown(band, 520);
    QVERIFY(shown.shown());
    QTRY_VERIFY(counts(*band)->isElided());
    const int countsWidth = counts(*band)->width();
    const int noteWidth = note(*band)->width();
    QVERIFY2(noteWidth > countsWidth, qPrintable(u"%1 %2"_s.arg(noteWidth).arg(countsWidth)));
    QVERIFY(!counts(*band)->geometry().intersects(note(*band)->geometry()));
    QVERIFY(band->rect().contains(note(*band)->geometry()));
  }

  // The progress shows before the core answers the scan, and the window
  // goes on running meanwhile.
  void aRescanShowsItsProgressAtOnce() {
    auto workbench = testing::aWorkbenchOver(kLetter);
    QVERIFY(workbench);
    auto* band = new Band(english(), ground_, *workbench, {});
    testing::InAWindow shown(band, 1100);
    QVERIFY(shown.shown());
    QVERIFY(!progress(*band)->isVisible());
    auto& front = core_.putInFront<HoldsTheScan>();
    auto rescanning = workbench->rescan();
    QVERIFY(progress(*band)->isVisible());
    QCOMPARE(headline(*band), english().scanning());
    QVERIFY(!counts(*band)->isVisible());
    bool ticked = false;
    QTimer::singleShot(0, band, [&] { ticked = true; });
    QTRY_VERIFY(ticked);
    AWAIT_VERIFY(front.scan.answered());
    QVERIFY(!rescanning.isDone());
    QVERIFY(progress(*band)->isVisible());
    front.scan.letThrough();
    QVERIFY(finished(rescanning));
    QVERIFY(!progress(*band)->isVisible());
    QCOMPARE(headline(*band), english().lastScanManualRescan());
  }

  // The came-back band says what came back; Read it back only when a name
  // was put back.
  void whatCameBack() {
    const auto back = testing::aLetterThatCameBack(u"Lease"_s, kPassphrase);
    QVERIFY(back);
    QVERIFY(back->document.restored() > 0);
    const ReturnedDocument noneRestored({}, 1, VaultState::locked, 1, 0, {back->foreignToken}, {}, {});
    struct Case {
      const char* name;
      std::optional<ReturnedDocument> document;
      bool readItBack;
    };
    const QList<Case> cases{
        {"nothing came back", std::nullopt, false},
        {"names put back", back->document, true},
        {"no name put back", noneRestored, false},
    };
    auto& front = core_.putInFront<CameBackAs>();
    for (const Case& c : cases) {
      front.document = c.document;
      auto workbench = testing::aWorkbenchOver(kLetter);
      QVERIFY2(workbench, c.name);
      auto* band = new CameBack(english(), *workbench);
      testing::InAWindow shown(band);
      QVERIFY2(shown.shown(), c.name);
      const std::optional<QString> said =
          c.document ? messages::whatCameBack(english(), *c.document) : std::optional<QString>();
      auto* sentence = band->findChild<QLabel*>(u"came-back-sentence"_s);
      QVERIFY2(sentence->isVisible() == said.has_value(), c.name);
      if (said) QVERIFY2(sentence->text() == *said, c.name);
      QVERIFY2(band->findChild<QButton*>(u"came-back-read"_s)->isVisible() == c.readItBack, c.name);
    }
  }

  // Held lines: reading until the core answers, then what they hold;
  // letting them go releases them.
  void heldLines() {
    const QString table = u"Name;IBAN\nAnna;DE89 3704 0044 0532 0130 00\nPeter;DE02 1203 0000 0000 2020 51\n"_s;
    auto workbench = testing::aWorkbenchOver(table);
    QVERIFY(workbench);
    auto* band = new LineBand(english(), *workbench);
    testing::InAWindow shown(band);
    QVERIFY(shown.shown());
    auto* count = band->findChild<QLabel*>(u"held-lines-count"_s);
    auto holding = workbench->holdLines(1, 2);
    QCOMPARE(count->text(), english().readingWhatThoseLinesHold());
    QVERIFY(finished(holding));
    const LineSelection& held = *workbench->lineSelection();
    QCOMPARE(held.lines(), 2u);
    QCOMPARE(count->text(), english().linesProtectedOpen(2, held.protectedCells(), held.openCells()));
    auto one = workbench->holdLines(1, 1);
    QVERIFY(finished(one));
    QCOMPARE(count->text(), english().oneLineProtectedOpen(workbench->lineSelection()->protectedCells(),
                                                          workbench->lineSelection()->openCells()));
    QTest::mouseClick(band->findChild<QButton*>(u"held-lines-let-go"_s), Qt::LeftButton);
    QVERIFY(!workbench->heldLines());
    QVERIFY(quillet::testing::controlsBreakingTheRule(shown.window).isEmpty());
  }

  // The footer by what is still open; the way through the open questions.
  void theSafeFooter() {
    Ground ground;
    auto refreshed = ground.refresh();
    QVERIFY(finished(refreshed));
    auto workbench = testing::aWorkbenchOver(kLetter);
    QVERIFY(workbench);
    int chosen = 0;
    auto* footer = new SafeFooter(english(), *workbench, ground, [&] { ++chosen; });
    testing::InAWindow shown(footer);
    QVERIFY(shown.shown());
    auto* text = footer->findChild<QLabel*>(u"safe-footer-text"_s);
    auto* choose = footer->findChild<QButton*>(u"safe-footer-choose"_s);
    auto* goTo = footer->findChild<QButton*>(u"workspace-go-to-question"_s);
    auto* protect = footer->findChild<QButton*>(u"workspace-one-protect"_s);
    auto* leave = footer->findChild<QButton*>(u"workspace-one-leave"_s);

    // Two open.
    QCOMPARE(workbench->snapshot()->payload()->openSuggestions(), 2u);
    QCOMPARE(footer->fill(), QColor::fromRgba(0xFFF1E8D8));
    QCOMPARE(text->text(), english().suggestionsStillOpen(2));
    QVERIFY(!choose->isEnabled());
    QVERIFY(goTo->isVisible() && goTo->isEnabled());
    QCOMPARE(goTo->label(), english().questionsLeftGoToTheFirst(2));
    QVERIFY(!protect->isVisible() && !leave->isVisible());
    QVERIFY(quillet::testing::controlsBreakingTheRule(shown.window).isEmpty());
    QTest::mouseClick(goTo, Qt::LeftButton);
    QCOMPARE(workbench->openPanel(), OpenPanel::review);
    QCOMPARE(workbench->focused(), workbench->suggested().first().id());

    // One open: answered from here.
    auto first = workbench->answer(workbench->suggested().first().id(), FindingAnswer::protect);
    QVERIFY(finished(first));
    QCOMPARE(text->text(), english().oneSuggestionStillOpen());
    QCOMPARE(goTo->label(), english().oneQuestionLeftGoToIt());
    QVERIFY(protect->isVisible() && leave->isVisible());
    const Finding last = workbench->suggested().first();
    QCOMPARE(footer->findChild<QLabel*>(u"workspace-one-kind"_s)->text(),
             english().theOneLeftIsKind(u"\u2066"_s + ground.nameOfKind(last.kind()).toLower() + u"\u2069"_s));
    QTest::mouseClick(protect, Qt::LeftButton);
    AWAIT_COMPARE(workbench->snapshot()->payload()->openSuggestions(), 0u);

    // None open: exactly what would leave, and the way to the send sheet.
    const quint32 replaced = workbench->snapshot()->payload()->tokens();
    QCOMPARE(text->text(), messages::exactlyWhatWouldLeave(english(), replaced));
    QCOMPARE(footer->fill(), QColor::fromRgba(Qc::fillWarm));
    QVERIFY(choose->isEnabled());
    QVERIFY(!goTo->isVisible());
    QTest::mouseClick(choose, Qt::LeftButton);
    QCOMPARE(chosen, 1);
  }

  // Seven values replaced, none open; the chat's button only while the chat
  // has turns and is not the open panel.
  void sevenReplacedAndTheChat() {
    Ground ground;
    const QString seven = kFiveValues + u"f.six@example.com\ng.seven@example.com\n"_s;
    AWAIT_VALUE(made, api::vaultCreateWithPassphrase(kPassphrase));
    Q_UNUSED(made);
    auto workbench = testing::aWorkbenchOver(seven);
    QVERIFY(workbench);
    AWAIT_VALUE(conversation, api::conversationBegin(u"Lease"_s, workbench->session()));
    Q_UNUSED(conversation);
    auto* footer = new SafeFooter(english(), *workbench, ground, {});
    testing::InAWindow shown(footer);
    QVERIFY(shown.shown());
    QCOMPARE(workbench->snapshot()->payload()->tokens(), 7u);
    QCOMPARE(footer->findChild<QLabel*>(u"safe-footer-text"_s)->text(), messages::exactlyWhatWouldLeave(english(), 7));
    QVERIFY(footer->findChild<QButton*>(u"safe-footer-choose"_s)->isEnabled());
    auto* showChat = footer->findChild<QButton*>(u"safe-footer-show-chat"_s);
    QVERIFY(!showChat->isVisible());

    AWAIT_VALUE(question, api::setQuestion(workbench->session(), u"When is it due?"_s));
    QVERIFY(question.marks().isEmpty());
    AWAIT_VALUE(handle, api::buildTheQuestionAlone(workbench->session()));
    AWAIT_VALUE(answer, api::ingestAnswer(handle, u"By Friday."_s));
    Q_UNUSED(answer);
    auto read = workbench->readTheChat();
    QVERIFY(finished(read));
    QVERIFY(!workbench->turns().isEmpty());
    QVERIFY(showChat->isVisible());
    QTest::mouseClick(showChat, Qt::LeftButton);
    QCOMPARE(workbench->openPanel(), OpenPanel::chat);
    QVERIFY(!showChat->isVisible());
  }

  // The way in adds a document, but not while the document is busy.
  void theWayIn() {
    auto workbench = testing::aWorkbenchOver(kLetter);
    QVERIFY(workbench);
    int begun = 0;
    auto* strip = new TheWayIn(english(), [&] { ++begun; }, workbench.get());
    testing::InAWindow shown(strip);
    QVERIFY(shown.shown());
    auto* add = strip->findChild<QButton*>(u"the-way-in-add"_s);
    QCOMPARE(add->accessibleName(), english().addADocumentPdfWordOrText());
    QVERIFY(add->width() >= 34 && add->height() >= 34);
    QTest::mouseClick(add, Qt::LeftButton);
    QCOMPARE(begun, 1);
    auto rescanning = workbench->rescan();
    QVERIFY(!add->isEnabled());
    QVERIFY(finished(rescanning));
    QVERIFY(add->isEnabled());
    QVERIFY(quillet::testing::controlsBreakingTheRule(shown.window).isEmpty());
  }

  // With nothing open: the three parts, and a question begun from the first.
  void theThreePartsEmpty() {
    std::optional<QString> asked;
    auto* parts = new TheThreePartsEmpty(english(), [&](QString text) { asked = text; });
    testing::InAWindow shown(parts, 1200);
    QVERIFY(shown.shown());
    QStringList captions;
    for (const QLabel* label : parts->findChildren<QLabel*>()) captions << label->text();
    for (const QString& expected : {english().yourDocumentArrivesHere(), english().whatAnAiWouldReceiveStandsHere(),
                                    english().theChatOpensHereWithTheFirstAnswer()}) {
      QVERIFY2(captions.contains(expected), qPrintable(expected));
    }
    auto* question = parts->findChild<TheQuestion*>();
    QVERIFY(question && question->isVisible());
    QVERIFY2(quillet::testing::controlsBreakingTheRule(shown.window).isEmpty(),
             qPrintable(quillet::testing::controlsBreakingTheRule(shown.window).join(u"; "_s)));
    question->field()->setPlainText(u" What is a lease? "_s);
    QTest::mouseClick(question->findChild<QButton*>(u"workspace-question-attach"_s), Qt::LeftButton);
    QCOMPARE(asked, u"What is a lease?"_s);
    QVERIFY(quillet::testing::controlsBreakingTheRule(shown.window).isEmpty());
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::WorkspaceBandsTest)
#include "workspace_bands_test.moc"
