// The review panel on the real core: what its head, list and foot say for
// no findings, none waiting, one and two waiting words; a row clicked twice;
// the two answers as they reach the core, by mouse and by keyboard; leaving
// them all only after the confirmation; protecting them all with the window
// live and the count going down; a refusal in the middle of such a run; a
// second press while it runs; and the document closed under it.
#include "screens/review/review_panel.h"

#include "controls_support.h"
#include "core/sentences.h"
#include "core/session_state/workbench.h"
#include "screens/review/review_list.h"
#include "screens/review/review_list_model.h"
#include "screens/review/review_row.h"
#include "support/every_finding.h"
#include "support/real_core.h"
#include "support/what_is_cut.h"
#include "widgets/bits/q_button.h"
#include "widgets/overlay/overlay.h"

#include "bridge/api.h"

#include <QLabel>
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {
namespace {

// Read with "de": "Anna", "Schneider", "Peter" and "Braun" wait, in this
// order; the IBAN is protected.
const QString kLetter = u"Brief an Anna Schneider\nIBAN DE89 3704 0044 0532 0130 00 von Peter Braun\n"_s;

const QString kGiven[] = {u"Anna"_s,  u"Peter"_s, u"Maria"_s, u"Thomas"_s, u"Sabine"_s,
                          u"Lukas"_s, u"Hannah"_s, u"Felix"_s, u"Laura"_s,  u"Greta"_s};
const QString kFamily[] = {u"Schneider"_s, u"Braun"_s,  u"Müller"_s,  u"Schmidt"_s, u"Becker"_s,
                           u"Hoffmann"_s,  u"Wagner"_s, u"Fischer"_s, u"Weber"_s,   u"Koch"_s};

// Ten people, each given and family name a word that waits.
QString tenPeople() {
  QString text;
  for (int i = 0; i < 10; ++i) text += u"Brief von "_s + kGiven[i] + u' ' + kFamily[i] + u".\n"_s;
  return text;
}

// Forty lines of people who come back, with their e-mail addresses and
// phone numbers: many spellings wait in more than one place.
QString peopleWhoComeBack() {
  QString text;
  for (int i = 0; i < 40; ++i) {
    const QString& given = kGiven[(i * 3) % 10];
    const QString& family = kFamily[(i * 7) % 10];
    text += u"Termin %1 mit %2 %3, Telefon +49 221 %4, %5@beispiel.de.\n"_s.arg(i).arg(given, family).arg(4711000 + i % 13).arg(given.toLower());
  }
  return text;
}

// What a snapshot says of the text, without the tokens, which each session
// draws anew.
QStringList marksOf(const WorkspaceSnapshot& snapshot) {
  QStringList marks;
  for (const Mark& m : snapshot.document().marks()) {
    marks << u"%1-%2 %3 %4 %5"_s.arg(m.span().start()).arg(m.span().end()).arg(int(m.state())).arg(int(m.kind())).arg(m.decidedByYou());
  }
  return marks;
}

// Keeps the answers that reach the core; one finding may be swapped for a
// number the document does not have, which the core refuses.
class KeepsAnswers : public ForwardingBridgeApi {
 public:
  using ForwardingBridgeApi::ForwardingBridgeApi;
  mutable QList<std::pair<quint32, FindingAnswer>> answers;
  mutable std::optional<quint32> refuse;
  // The document stays open in the core after its Workbench closed it, so
  // that a test reads how far it got.
  mutable bool keepOpen = false;
  // Runs as each answer reaches the core, before it is passed on.
  mutable std::function<void()> onAnswer;

  Pending<CallResult<void>> qCoreApiCloseSession(quint32 session) const override {
    if (keepOpen) return Pending<CallResult<void>>::done(CallResult<void>());
    return ForwardingBridgeApi::qCoreApiCloseSession(session);
  }

  Pending<CallResult<ScanReport>> qCoreApiAnswerFinding(quint32 session, quint32 finding,
                                                        FindingAnswer answer) const override {
    answers << std::pair(finding, answer);
    if (onAnswer) onAnswer();
    const quint32 sent = refuse == finding ? 999'999u : finding;
    return ForwardingBridgeApi::qCoreApiAnswerFinding(session, sent, answer);
  }
};

QString textAt(const QString& text, const Span& span) { return text.mid(span.start(), span.end() - span.start()); }

QLabel* labelSaying(const QWidget& root, const QString& text) {
  for (QLabel* label : root.findChildren<QLabel*>()) {
    if (label->isVisibleTo(&root) && label->text() == text) return label;
  }
  return nullptr;
}

}  // namespace

class ReviewPanelTest : public testing::RealCoreTestCase {
  Q_OBJECT

  struct Opened {
    std::unique_ptr<QWidget> window;
    std::unique_ptr<Workbench> workbench;
    ReviewPanel* panel = nullptr;
  };

  // A document of `text` read with "de", and the panel over its Workbench
  // in a shown window; no workbench when a step failed.
  Opened opened(const QString& text, const AppLocalizations& sentences = sentences::current(), int width = 360) {
    Opened o;
    const auto session = testing::awaited(api::openSession(std::nullopt, u"de"_s));
    if (!session || !*session) return o;
    const auto imported =
        testing::awaited(api::importDocument(**session, u"letter.txt"_s, text.toUtf8(), DocumentKind::txt));
    if (!imported || !*imported) return o;
    auto workbench = std::make_unique<Workbench>(u"de"_s, std::nullopt, **session);
    auto read = workbench->readTheScanThatArrivedWithIt();
    if (!QTest::qWaitFor([&] { return read.isDone(); }, testing::coreWaitMs) || !workbench->snapshot()) return o;
    o.window = std::make_unique<QWidget>();
    auto* fill = new QVBoxLayout(o.window.get());
    fill->setContentsMargins(0, 0, 0, 0);
    o.window->setLayoutDirection(sentences.textDirection());
    o.panel = new ReviewPanel(sentences, *workbench, width, o.window.get());
    fill->addWidget(o.panel);
    o.window->resize(900, 700);
    o.window->show();
    o.workbench = std::move(workbench);
    core_.forgetSent();
    return o;
  }

  static QButton* button(const QWidget& root, const QString& key) { return root.findChild<QButton*>(key); }

  static QStringList rowWords(const ReviewPanel& panel) {
    QStringList words;
    for (ReviewRow* row : panel.rows()) words << row->accessibleName();
    return words;
  }

  static QStringList waitingWords(const Workbench& workbench) {
    QStringList words;
    for (const Finding& f : workbench.suggested()) words << textAt(workbench.snapshot()->document().text(), f.span());
    return words;
  }

  static QString wordOf(const Workbench& workbench, quint32 id) {
    for (const Finding& f : workbench.snapshot()->findings()) {
      if (f.id() == id) return textAt(workbench.snapshot()->document().text(), f.span());
    }
    return QString();
  }

  static ReviewRow* rowOf(const ReviewPanel& panel, quint32 id) {
    for (ReviewRow* row : panel.rows()) {
      if (row->finding()->id() == id) return row;
    }
    return nullptr;
  }

  static ReviewRow* rowFor(const ReviewPanel& panel, const QString& word) {
    for (ReviewRow* row : panel.rows()) {
      if (row->accessibleName() == word) return row;
    }
    return nullptr;
  }

 private slots:
  void whatTheHeadTheListAndTheFootSay_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("answerAll");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("empty");
    QTest::addColumn<bool>("foot");
    const AppLocalizations& l = sentences::current();
    QTest::newRow("no findings") << u"Guten Tag.\n"_s << false << QStringList() << l.nothingIsWaitingForYou()
                                 << l.theScanFoundNothingHere() << false;
    QTest::newRow("none waiting") << kLetter << true << QStringList() << l.nothingIsWaitingForYou()
                                  << l.nothingIsWaitingWhatIsProtected() << false;
    QTest::newRow("one waiting") << u"Braun und Schneider GmbH\n"_s << false
                                 << QStringList{u"Braun und Schneider GmbH"_s}
                                 << l.thingsWaitingForYourWord(1) << QString() << false;
    QTest::newRow("two waiting") << u"Brief an Anna Schneider.\n"_s << false
                                 << QStringList{u"Anna"_s, u"Schneider"_s} << l.thingsWaitingForYourWord(2) << QString()
                                 << true;
  }

  void whatTheHeadTheListAndTheFootSay() {
    QFETCH(QString, text);
    QFETCH(bool, answerAll);
    QFETCH(QStringList, rows);
    QFETCH(QString, head);
    QFETCH(QString, empty);
    QFETCH(bool, foot);
    Opened o = opened(text);
    QVERIFY(o.workbench);
    if (answerAll) {
      QVERIFY(testing::answerEveryWaitingFinding(o.workbench->session(), FindingAnswer::protect));
      auto read = o.workbench->refresh();
      AWAIT_TASK(read);
    }
    QCOMPARE(rowWords(*o.panel), rows);
    QVERIFY2(labelSaying(*o.panel, head), qPrintable(head));
    if (!empty.isEmpty()) QVERIFY2(labelSaying(*o.panel, empty), qPrintable(empty));
    QButton* all = button(*o.panel, u"review-all-protect"_s);
    QButton* skip = button(*o.panel, u"review-all-leave"_s);
    QCOMPARE(all->isVisibleTo(o.panel), foot);
    QCOMPARE(skip->isVisibleTo(o.panel), foot);
    if (foot) {
      QCOMPARE(all->badge(), std::optional<quint64>(2));
      QCOMPARE(skip->badge(), std::optional<quint64>(2));
    }
    QCOMPARE(quillet::testing::controlsBreakingTheRule(*o.window), QStringList());
  }

  // The word's own tags: where it was found, and the place's page; no
  // places or identities tag for one place and no claim.
  void aRowSaysWhatItIs() {
    Opened o = opened(kLetter);
    QVERIFY(o.workbench);
    ReviewRow* anna = rowFor(*o.panel, u"Anna"_s);
    QVERIFY(anna);
    const QStringList tags = anna->tags();
    QVERIFY2(!tags.isEmpty() && tags.first().startsWith(u"found by "_s), qPrintable(tags.join(u" | ")));
    for (const QString& tag : tags) {
      QVERIFY2(!tag.startsWith(u"in "_s) && !tag.contains(u"claim"_s), qPrintable(tag));
    }
  }

  void aRowClickedTwiceFocusesAndThenClears() {
    Opened o = opened(kLetter);
    QVERIFY(o.workbench);
    ReviewRow* peter = rowFor(*o.panel, u"Peter"_s);
    QVERIFY(peter);
    const QPoint corner(4, 4);
    QTest::mouseClick(peter, Qt::LeftButton, {}, corner);
    QCOMPARE(o.workbench->focused(), std::optional<quint32>(peter->finding()->id()));
    QVERIFY(rowFor(*o.panel, u"Peter"_s)->isFocused());
    QTest::mouseClick(rowFor(*o.panel, u"Peter"_s), Qt::LeftButton, {}, corner);
    QCOMPARE(o.workbench->focused(), std::nullopt);
    QVERIFY(!rowFor(*o.panel, u"Peter"_s)->isFocused());
  }

  void theAnswersReachTheCore_data() {
    QTest::addColumn<bool>("byKeyboard");
    QTest::addColumn<int>("answer");
    QTest::newRow("Protect, clicked") << false << int(FindingAnswer::protect);
    QTest::newRow("Leave it, clicked") << false << int(FindingAnswer::notSensitive);
    QTest::newRow("Enter") << true << int(FindingAnswer::protect);
    QTest::newRow("Delete") << true << int(FindingAnswer::notSensitive);
  }

  // The second waiting word, answered; it leaves the list, protected or
  // in the clear as answered, and the others still wait.
  void theAnswersReachTheCore() {
    QFETCH(bool, byKeyboard);
    QFETCH(int, answer);
    const auto expected = FindingAnswer(answer);
    Opened o = opened(kLetter);
    QVERIFY(o.workbench);
    auto& front = core_.putInFront<KeepsAnswers>();
    const quint32 schneider = rowFor(*o.panel, u"Schneider"_s)->finding()->id();
    const qsizetype tokensBefore = o.workbench->snapshot()->tokens().size();
    if (byKeyboard) {
      auto* list = o.panel->findChild<QAbstractScrollArea*>(u"review-list"_s);
      list->setFocus();
      QTest::keyClick(list, Qt::Key_Down);
      QTest::keyClick(list, Qt::Key_Down);
      QCOMPARE(o.workbench->focused(), std::optional<quint32>(schneider));
      QTest::keyClick(list, expected == FindingAnswer::protect ? Qt::Key_Return : Qt::Key_Delete);
    } else {
      ReviewRow* row = rowFor(*o.panel, u"Schneider"_s);
      button(*row, expected == FindingAnswer::protect ? u"review-protect"_s : u"review-leave"_s)->click();
    }
    AWAIT_COMPARE(rowWords(*o.panel), (QStringList{u"Anna"_s, u"Peter"_s, u"Braun"_s}));
    QCOMPARE(front.answers, (QList<std::pair<quint32, FindingAnswer>>{{schneider, expected}}));
    const qsizetype tokensAfter = o.workbench->snapshot()->tokens().size();
    QCOMPARE(tokensAfter, expected == FindingAnswer::protect ? tokensBefore + 1 : tokensBefore);
  }

  void leavingThemAllAsksFirst_data() {
    QTest::addColumn<QString>("answer");
    QTest::newRow("confirmed") << u"review-leave-all-yes"_s;
    QTest::newRow("cancelled") << u"cancel"_s;
    QTest::newRow("put away") << QString();
  }

  void leavingThemAllAsksFirst() {
    QFETCH(QString, answer);
    Opened o = opened(u"Anna Schneider, Peter\n"_s);
    QVERIFY(o.workbench);
    QCOMPARE(rowWords(*o.panel), (QStringList{u"Anna"_s, u"Schneider"_s, u"Peter"_s}));
    QList<quint32> inReadingOrder;
    for (ReviewRow* row : o.panel->rows()) inReadingOrder << row->finding()->id();
    auto& front = core_.putInFront<KeepsAnswers>();
    button(*o.panel, u"review-all-leave"_s)->click();
    Overlay* sheet = nullptr;
    QTRY_VERIFY((sheet = Overlay::topmostIn(o.window.get())));
    const AppLocalizations& l = sentences::current();
    QVERIFY(labelSaying(*sheet, l.leaveWordsInTheClearQuestion(3)));
    QCOMPARE(button(*sheet, u"review-leave-all-yes"_s)->label(), l.yesLeaveAllInTheClear(3));
    if (answer.isEmpty()) {
      QTest::keyClick(sheet, Qt::Key_Escape);
    } else {
      button(*sheet, answer)->click();
    }
    QTRY_VERIFY(!Overlay::topmostIn(o.window.get()));
    if (answer == u"review-leave-all-yes"_s) {
      AWAIT_VERIFY(!o.workbench->answeringEach() && rowWords(*o.panel).isEmpty());
      QList<std::pair<quint32, FindingAnswer>> expected;
      for (quint32 id : inReadingOrder) expected << std::pair(id, FindingAnswer::notSensitive);
      QCOMPARE(front.answers, expected);
      QVERIFY(o.workbench->suggested().isEmpty());
      QCOMPARE(o.workbench->snapshot()->tokens().size(), 0);
    } else {
      QCOMPARE(front.answers.size(), 0);
      QCOMPARE(rowWords(*o.panel).size(), 3);
    }
  }

  // While the run goes on the window answers a timer queued after the
  // press, both buttons are disabled and a second press sends nothing,
  // and the badge only goes down, to none at the end.
  void protectingThemAllKeepsTheWindowLive() {
    Opened o = opened(tenPeople());
    QVERIFY(o.workbench);
    QCOMPARE(o.workbench->suggested().size(), 20);
    auto& front = core_.putInFront<KeepsAnswers>();
    QButton* all = button(*o.panel, u"review-all-protect"_s);
    QButton* skip = button(*o.panel, u"review-all-leave"_s);
    QCOMPARE(all->badge(), std::optional<quint64>(20));
    QList<quint64> badges;
    connect(o.workbench.get(), &Workbench::changed, this, [&] {
      if (all->badge()) badges << *all->badge();
    });
    all->click();
    bool timerFired = false;
    bool firedDuringTheRun = false;
    QTimer::singleShot(0, this, [&] {
      timerFired = true;
      firedDuringTheRun = o.workbench->answeringEach();
    });
    QVERIFY(o.workbench->answeringEach());
    QVERIFY(!all->isEnabled());
    QVERIFY(!skip->isEnabled());
    all->click();
    skip->click();
    AWAIT_VERIFY(!o.workbench->answeringEach());
    QVERIFY(timerFired);
    QVERIFY(firedDuringTheRun);
    QCOMPARE(front.answers.size(), 20);
    QCOMPARE(waitingWords(*o.workbench), QStringList());
    QVERIFY(rowWords(*o.panel).isEmpty());
    QVERIFY(!all->isVisibleTo(o.panel));
    QVERIFY(!all->badge());
    QVERIFY(!badges.isEmpty());
    QCOMPARE(badges.first(), 20u);
    for (qsizetype i = 1; i < badges.size(); ++i) QVERIFY2(badges[i] <= badges[i - 1], qPrintable(QString::number(i)));
  }

  // The run pressed in the panel over a list longer than the rows in
  // sight reads the document only now and then, yet ends where answering
  // the same words one by one, reading after each, ends; the window answers
  // a timer queued after the press while it runs.
  void protectingThemAllEndsAsAnsweringOneByOne() {
    Opened all = opened(peopleWhoComeBack());
    QVERIFY(all.workbench);
    Opened oneByOne = opened(peopleWhoComeBack());
    QVERIFY(oneByOne.workbench);
    QVERIFY(all.workbench->suggested().size() > 20);
    QVERIFY(all.panel->rows().size() < all.workbench->suggested().size());
    QCOMPARE(marksOf(*all.workbench->snapshot()), marksOf(*oneByOne.workbench->snapshot()));

    button(*all.panel, u"review-all-protect"_s)->click();
    bool firedDuringTheRun = false;
    QTimer::singleShot(0, this, [&] { firedDuringTheRun = all.workbench->answeringEach(); });
    QVERIFY(all.workbench->answeringEach());
    const QList<quint32> inReadingOrder = oneByOne.panel->model().ids();
    for (quint32 id : inReadingOrder) {
      auto answered = oneByOne.workbench->answer(id, FindingAnswer::protect);
      AWAIT_TASK(answered);
    }
    AWAIT_VERIFY(!all.workbench->answeringEach());
    QVERIFY(firedDuringTheRun);
    QCOMPARE(waitingWords(*all.workbench), QStringList());
    QCOMPARE(waitingWords(*oneByOne.workbench), QStringList());
    QCOMPARE(all.panel->model().rowCount(), 0);
    QVERIFY(all.panel->rows().isEmpty());
    QCOMPARE(marksOf(*all.workbench->snapshot()), marksOf(*oneByOne.workbench->snapshot()));
    QCOMPARE(all.workbench->snapshot()->tokens().size(), oneByOne.workbench->snapshot()->tokens().size());
  }

  // The core refuses the second answer: its sentence is the trouble and
  // every other word is protected.
  void aRefusalInTheMiddleIsSaidAndTheRunGoesOn() {
    Opened o = opened(kLetter);
    QVERIFY(o.workbench);
    auto& front = core_.putInFront<KeepsAnswers>();
    front.refuse = rowFor(*o.panel, u"Schneider"_s)->finding()->id();
    auto run = o.panel->protectAll();
    AWAIT_TASK(run);
    QCOMPARE(front.answers.size(), 4);
    QCOMPARE(waitingWords(*o.workbench), QStringList{u"Schneider"_s});
    QVERIFY(o.workbench->trouble());
  }

  // Answers given before the close stay given; nothing runs after it.
  void closingTheDocumentStopsTheRun() {
    Opened o = opened(tenPeople());
    QVERIFY(o.workbench);
    auto& front = core_.putInFront<KeepsAnswers>();
    front.keepOpen = true;
    const quint32 session = o.workbench->session();
    // The document closes while the third answer is in the core, before its
    // reply comes back (the close is queued ahead of it), so the run stops
    // there at any pace of the machine.
    bool gone = false;
    front.onAnswer = [&] {
      if (front.answers.size() != 3) return;
      QMetaObject::invokeMethod(
          qApp,
          [&] {
            o.workbench->dispose();
            gone = true;
          },
          Qt::QueuedConnection);
    };
    button(*o.panel, u"review-all-protect"_s)->click();
    AWAIT_VERIFY(gone);
    AWAIT_VERIFY(!o.workbench->answeringEach());
    const qsizetype sent = front.answers.size();
    QCOMPARE(sent, 3);
    // One more round trip through the core: nothing was queued behind it.
    AWAIT_VALUE(snapshot, api::workspaceSnapshot(session));
    QCOMPARE(front.answers.size(), sent);
    // The document is as far as the run got: what was answered is
    // protected, the rest still waits.
    QList<quint32> stillWaiting;
    for (const Finding& f : snapshot.findings()) {
      if (f.state() == MarkState::suggested) stillWaiting << f.id();
    }
    QCOMPARE(stillWaiting.size(), 20 - sent);
    for (const auto& [id, answer] : std::as_const(front.answers)) QVERIFY(!stillWaiting.contains(id));
    front.keepOpen = false;
    const auto closed = api::closeSession(session);
    QVERIFY(QTest::qWaitFor([&] { return closed.isDone(); }, testing::coreWaitMs));
  }

  // At 1280×720 the panel stands narrow or wide beside the columns; in
  // either, in every language, each row shows its word, tags and both
  // answers whole, and the foot its two buttons.
  void everyRowShowsWhole_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("width");
    for (const char* language : {"en", "de", "fr", "ar"}) {
      QTest::addRow("%s, narrow", language) << QString::fromLatin1(language) << 422;
      QTest::addRow("%s, wide", language) << QString::fromLatin1(language) << 640;
    }
  }

  void everyRowShowsWhole() {
    QFETCH(QString, language);
    QFETCH(int, width);
    Opened o = opened(tenPeople(), quillet::testing::catalogueOf(language), width);
    QVERIFY(o.workbench);
    o.window->resize(width, 577);
    QTRY_VERIFY(!o.panel->rows().isEmpty());
    const auto cut = [&] {
      QCoreApplication::processEvents();
      return (testing::textsCut(*o.panel) + testing::widgetsCut(*o.panel)).join(u"; "_s);
    };
    QTRY_VERIFY2(cut().isEmpty(), qPrintable(cut()));
  }

  // A row that the list's lower edge cuts comes whole into sight when Tab
  // reaches one of its answers.
  void aRowReachedByTabComesWholeIntoSight() {
    Opened o = opened(tenPeople());
    QVERIFY(o.workbench);
    auto* list = o.panel->findChild<ReviewList*>(u"review-list"_s);
    QVERIFY(list);
    const auto inSight = [&](const ReviewRow& row) {
      return list->viewport()->rect().contains(QRect(row.mapTo(list->viewport(), QPoint(0, 0)), row.size()));
    };
    const auto cutAtTheEdge = [&]() -> ReviewRow* {
      for (ReviewRow* row : o.panel->rows()) {
        const int top = row->mapTo(list->viewport(), QPoint(0, 0)).y();
        if (top < list->viewport()->height() && !inSight(*row)) return row;
      }
      return nullptr;
    };
    // Some height of the window leaves a row cut at the edge.
    ReviewRow* cut = nullptr;
    for (int height = 577; height > 300 && !cut; height -= 37) {
      o.window->resize(360, height);
      QTRY_VERIFY(!o.panel->rows().isEmpty());
      QCoreApplication::processEvents();
      cut = cutAtTheEdge();
    }
    QVERIFY(cut);
    const quint32 finding = cut->finding()->id();
    cut->answers().first()->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(rowOf(*o.panel, finding) && inSight(*rowOf(*o.panel, finding)));
    QVERIFY(rowOf(*o.panel, finding)->answers().first()->hasFocus());
  }

  // Each row is as tall as the list works it out to be from its texts
  // alone: with and without a reason, one line of tags or several, wide and
  // narrow.
  void aRowIsAsTallAsWorkedOut_data() {
    QTest::addColumn<int>("shape");
    QTest::addColumn<int>("width");
    for (int width : {180, 312, 600}) {
      QTest::addRow("no reason, %d", width) << 0 << width;
      QTest::addRow("a reason and a place, %d", width) << 1 << width;
      QTest::addRow("every tag and a long reason, %d", width) << 2 << width;
    }
  }

  void aRowIsAsTallAsWorkedOut() {
    QFETCH(int, shape);
    QFETCH(int, width);
    const QString longReason =
        u"A word that stands where the language pack expects a name, after a greeting and before a comma, "
        "in more than one line of this document"_s;
    const Finding shapes[] = {
        {1, Span(0, 4), Kind::person, Source::languagePack, false, QString(), MarkState::suggested, {}, std::nullopt, 1},
        {2, Span(0, 4), Kind::person, Source::generalRule, false, u"a name"_s, MarkState::suggested, {}, Place(3, 12), 1},
        {3, Span(0, 4), Kind::iban, Source::vault, true, longReason, MarkState::suggested,
         {u"Nordstern"_s, u"Berg and Sons"_s}, Place(12, 140), 17},
    };
    const Finding& finding = shapes[shape];
    Opened o = opened(kLetter);
    QVERIFY(o.workbench);
    auto* row = new ReviewRow(sentences::current(), *o.workbench, o.window.get());
    row->setFinding(finding, u"Anna"_s, false);
    row->show();
    QCOMPARE(row->heightFor(finding, width), row->heightForWidth(width));
  }

  // A long list holds every waiting word but builds rows only for those in
  // sight, top to bottom in reading order, each where the one before ends;
  // pointing at the last word scrolls it into sight, Up walks back from it,
  // and answering a word far above leaves the row at the top where it
  // stands.
  void aLongListBuildsOnlyTheRowsInSight() {
    Opened o = opened(peopleWhoComeBack());
    QVERIFY(o.workbench);
    const QList<Finding> waiting = o.workbench->suggested();
    QList<quint32> ids;
    for (const Finding& f : waiting) ids << f.id();
    QCOMPARE(o.panel->model().ids(), ids);
    auto* list = o.panel->findChild<ReviewList*>(u"review-list"_s);
    QVERIFY(list);
    const auto inSight = [&] {
      QList<quint32> shown;
      for (ReviewRow* row : o.panel->rows()) shown << row->finding()->id();
      return shown;
    };
    const auto rowsStandInOrder = [&] {
      int bottom = std::numeric_limits<int>::min();
      for (ReviewRow* row : o.panel->rows()) {
        if (!row->isVisible() || row->height() != row->heightForWidth(row->width()) || row->y() < bottom) return false;
        bottom = row->y() + row->height() + ReviewList::gap;
      }
      return true;
    };
    const qsizetype shown = o.panel->rows().size();
    QVERIFY2(shown > 1 && shown < waiting.size() / 2, qPrintable(QString::number(shown)));
    QCOMPARE(inSight(), ids.mid(0, shown));
    QVERIFY(rowsStandInOrder());

    const quint32 last = ids.last();
    o.workbench->focusOn(last);
    QCOMPARE(inSight().last(), last);
    ReviewRow* lastRow = o.panel->rows().last();
    QVERIFY(lastRow->isFocused());
    QVERIFY(list->viewport()->rect().contains(lastRow->geometry()));
    QVERIFY(rowsStandInOrder());
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(o.workbench->focused(), std::optional<quint32>(ids[ids.size() - 2]));
    QVERIFY(rowOf(*o.panel, ids[ids.size() - 2])->isFocused());

    // However far it was scrolled, the list never had more rows than fill it twice.
    const qsizetype built = list->findChildren<ReviewRow*>().size();
    QVERIFY2(built <= 2 * shown + 1, qPrintable(QString::number(built)));

    // A word far above whose spelling is nowhere in sight.
    QStringList seen;
    for (ReviewRow* row : o.panel->rows()) seen << row->accessibleName();
    const auto far = std::ranges::find_if(ids, [&](quint32 id) { return !seen.contains(wordOf(*o.workbench, id)); });
    QVERIFY(far != ids.end());
    const quint32 top = o.panel->rows().first()->finding()->id();
    const int topY = o.panel->rows().first()->y();
    const quint32 focused = *o.workbench->focused();
    auto answered = o.workbench->answer(*far, FindingAnswer::protect);
    AWAIT_TASK(answered);
    QVERIFY(!o.panel->model().rowOf(*far));
    QCOMPARE(o.panel->rows().first()->finding()->id(), top);
    QCOMPARE(o.panel->rows().first()->y(), topY);
    QVERIFY(rowOf(*o.panel, focused));
    QVERIFY(rowOf(*o.panel, focused)->isFocused());
    QVERIFY(rowsStandInOrder());
  }

  // Words answered all over a long list at once start its rows over; the
  // row at the top stays where it stood, and when it went too, the next
  // one that stayed takes its place.
  void manyAnsweredFarApartKeepTheTopRow() {
    Opened o = opened(kLetter);
    QVERIFY(o.workbench);
    QString text;
    QList<Finding> all;
    for (quint32 id = 1; id <= 6 * ReviewListModel::mostRemovalRuns; ++id) {
      all << Finding(id, Span(text.size(), text.size() + 4), Kind::person, Source::languagePack, false, u"a name"_s,
                     MarkState::suggested, {}, std::nullopt, 1);
      text += u"Anna "_s;
    }
    ReviewListModel model;
    ReviewList list(sentences::current(), *o.workbench, model, o.window.get());
    list.setGeometry(0, 0, 320, 400);
    list.show();
    model.setWaiting(all, text);
    list.layOut();
    list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum() / 2);
    const auto topRow = [&] { return list.rows().first(); };
    const quint32 top = topRow()->finding()->id();
    const int topY = topRow()->y();
    QVERIFY(top > 1);

    const auto keeping = [&](const auto& stays) {
      QList<Finding> kept;
      for (const Finding& f : all)
        if (stays(f.id())) kept << f;
      return kept;
    };
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    model.setWaiting(keeping([&](quint32 id) { return id % 2 == 0 || id == top; }), text);
    QCOMPARE(resets.size(), 1);
    list.layOut();
    QCOMPARE(topRow()->finding()->id(), top);
    QCOMPARE(topRow()->y(), topY);

    const quint32 next = (top / 4 + 1) * 4;
    model.setWaiting(keeping([&](quint32 id) { return id % 4 == 0 && id != top; }), text);
    QCOMPARE(resets.size(), 2);
    list.layOut();
    QCOMPARE(topRow()->finding()->id(), next);
    QVERIFY(topRow()->y() >= 0);
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::ReviewPanelTest)
#include "review_panel_test.moc"
