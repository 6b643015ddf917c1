// The workspace screen on the real core: the empty workspace; the side
// panel's widths and the arrow that saves them; the bubble a tap on a waiting
// word opens, what closes it, and that it leaves nothing painted behind; the
// review walk from word to word, wrapping and ending with nothing focused; a
// page with nothing marked; the document's trouble strip; a far word brought
// into sight in both columns of a long text; the review's rows whole beside
// the columns of the smallest window; and the columns' order in Arabic.
#include "screens/workspace/workspace_screen.h"

#include "controls_support.h"
#include "workspace_support.h"

#include "core/going_to_a_word.h"
#include "screens/review/review_panel.h"
#include "screens/review/review_row.h"
#include "screens/shell/real_workspace_parts.h"
#include "screens/shell/shell_state.h"
#include "screens/workspace/columns.h"
#include "screens/workspace/column_side.h"
#include "screens/workspace/panel_arrow.h"
#include "support/real_core.h"
#include "support/what_is_cut.h"
#include "widgets/bits/choice_bubble.h"
#include "widgets/bits/q_button.h"
#include "widgets/bits/trouble.h"
#include "widgets/document_text/original_text.h"
#include "widgets/document_text/safe_text.h"

#include "bridge/api.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QImage>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {


namespace {

// Read with "de": "Anna", "Schneider", "Peter" and "Braun" wait for the
// user's word, in this order; the IBAN and the address are protected.
const QString kLetter =
    u"Anna Schneider schreibt an die Bank.\n"
    u"IBAN DE89 3704 0044 0532 0130 00 von Peter Braun\n"
    u"anna.schneider@example.com"_s;

// Lines 10,000 and 120,000 (counted from 1) of a text of 126,000 short lines
// hold the only two people in it; the rest is plain words.
const QString kFirstPerson = u"Bitte rufen Sie Frau Katharina Vogel unter 030 1234567 an."_s;
const QString kFarPerson = u"Bitte schreiben Sie Herrn Matthias Krüger unter 040 7654321."_s;

QString aLongPlainText() {
  // Short, so that the whole stays under the core's 4 MiB of text.
  const QString plain[] = {u"am abend gehen wir durch den stillen wald zum see"_s, u"es regnet"_s,
                           u"die kinder spielen lange im garten hinter dem haus"_s, u"wir lesen"_s,
                           u"im herbst wird es am morgen kalt"_s};
  QString text;
  text.reserve(126'000 * 31);
  for (int line = 1; line <= 126'000; ++line) {
    text += line == 10'000 ? kFirstPerson : line == 120'000 ? kFarPerson : plain[line % 5];
    text += u'\n';
  }
  return text;
}

// The caret at the offset stands whole in the view's viewport.
bool inSight(DocumentTextView& view, qsizetype offset) {
  const QRectF caret = view.caretRect(offset);
  return caret.height() > 0 && caret.top() >= 0 && caret.bottom() <= view.viewport()->height();
}

}  // namespace

// The screen with the parts the shell gives it, in the smallest window.
struct RealWorkspace {
  std::unique_ptr<Ground> ground;
  std::unique_ptr<Workbench> workbench;
  std::unique_ptr<ShellState> shell;
  std::unique_ptr<WorkspaceScreen> screen;

  ~RealWorkspace() { screen.reset(); }

  bool open(const QString& text, const QString& language, const QString& pack = u"de"_s) {
    ground = testing::aGround();
    workbench = ground ? testing::aDocument(text, pack) : nullptr;
    if (!workbench) return false;
    shell = std::make_unique<ShellState>(*ground, std::nullopt);
    const AppLocalizations sentences = quillet::testing::catalogueOf(language);
    screen = std::make_unique<WorkspaceScreen>(sentences, *ground, workbench.get(), WorkspaceActions{},
                                               realWorkspaceParts(sentences, *shell));
    if (language == u"ar"_s) screen->setLayoutDirection(Qt::RightToLeft);
    screen->resize(1280, 720);
    screen->show();
    return QTest::qWaitForWindowExposed(screen.get());
  }
};

class WorkspaceScreenTest : public QObject {
  Q_OBJECT
  testing::RealCore core_;
  testing::KeptSettings settings_;

  // Clicks the middle of the finding's word in the Original text.
  static void tapOn(WorkspaceScreen& screen, const Finding& finding) {
    OriginalText& text = *screen.columns()->originalText();
    const std::vector<QRectF> boxes = text.boxesOf(finding.span().start(), finding.span().end());
    QVERIFY(!boxes.empty());
    QTest::mouseClick(text.viewport(), Qt::LeftButton, {}, boxes.front().center().toPoint());
  }

  static QList<Finding> waiting(const Workbench& workbench) {
    return going_to_a_word::theWaitingWordsInReadingOrder(workbench.snapshot()->findings());
  }

 private slots:
  void initTestCase() { QVERIFY(core_.start()); }
  void init() {
    QVERIFY(core_.beginTest());
    QVERIFY(settings_.keep());
  }
  void cleanup() {
    QVERIFY(settings_.putBack());
    QVERIFY(core_.endTest());
  }

  void withoutADocument() {
    auto open = testing::aWorkspace({.width = 1000, .document = false});
    QVERIFY(open);
    auto& screen = open->screen;
    QVERIFY(screen->findChild<QWidget*>(u"top-bar"_s));
    QVERIFY(screen->findChild<QWidget*>(u"the-way-in"_s));
    QVERIFY(screen->findChild<QWidget*>(u"three-parts-empty"_s));
    for (const QString& key : {u"scan-band"_s, u"came-back-band"_s, u"workspace-trouble"_s, u"workspace-columns"_s,
                               u"choice-bubble"_s})
      QVERIFY2(!screen->findChild<QWidget*>(key), qPrintable(key));
    screen->walk();
    screen->goToPage(1);
    QVERIFY(!screen->said());
    QCOMPARE(quillet::testing::controlsBreakingTheRule(*screen), QStringList{});
  }

  // The panel takes a third (280..460) or half (380..760) of the body; the
  // columns beside it stay at most half the body, centred; the arrow saves
  // the other width.
  void theSidePanelsWidth() {
    auto open = testing::aWorkspace({.text = kLetter, .pack = u"de"_s});
    QVERIFY(open);
    auto& [ground, workbench, screen] = *open;
    QVERIFY(!screen->sidePanel());
    QVERIFY(!screen->panelArrow()->isVisible());
    QCOMPARE(screen->columns()->width(), 1200);

    workbench->openReview();
    QVERIFY(screen->sidePanel());
    QCOMPARE(screen->sidePanel()->objectName(), u"review-panel"_s);
    QVERIFY(screen->panelArrow()->isVisible());
    // 1200: a panel of 396 and the arrow leave 782 for 600 columns, centred.
    QCOMPARE(screen->sidePanel()->width(), 396);
    QCOMPARE(screen->columns()->width(), 600);
    QCOMPARE(screen->columns()->x(), (782 - 600) / 2);
    QCOMPARE(screen->panelArrow()->button()->toolTip(), u"Widen this panel"_s);

    struct Case {
      int body;
      int narrow;
      int wide;
    };
    for (const Case& c : {Case{600, 280, 380}, Case{1000, 330, 500}, Case{2000, 460, 760}}) {
      screen->resize(c.body, 720);
      QCOMPARE(screen->sidePanel()->width(), c.narrow);
      QVERIFY(screen->columns()->width() <= c.body / 2);
    }
    core_.forgetSent();
    screen->panelArrow()->button()->click();
    QCOMPARE(core_.sent().count(u"saveSettings"_s), 1);
    // Ground tells its screens once it has read everything again.
    AWAIT_COMPARE(screen->panelArrow()->button()->toolTip(), u"Narrow this panel"_s);
    QVERIFY(ground->home()->settings().reviewPanelWide());
    for (const Case& c : {Case{600, 280, 380}, Case{1000, 330, 500}, Case{2000, 460, 760}}) {
      screen->resize(c.body, 720);
      QCOMPARE(screen->sidePanel()->width(), c.wide);
    }
    core_.forgetSent();
    screen->panelArrow()->button()->click();
    QCOMPARE(core_.sent().count(u"saveSettings"_s), 1);
    AWAIT_COMPARE(screen->panelArrow()->button()->toolTip(), u"Widen this panel"_s);
    QVERIFY(!ground->home()->settings().reviewPanelWide());

    // Another panel takes the place of the first.
    workbench->openTokens(true);
    QCOMPARE(screen->sidePanel()->objectName(), u"tokens-panel"_s);
    QCOMPARE(quillet::testing::controlsBreakingTheRule(*screen), QStringList{});
  }

  // A tap opens the bubble at the word; Escape closes it; a tap elsewhere
  // closes it and still does what it does there; an answer closes it and
  // stays put.
  void aTappedWordsBubble() {
    auto open = testing::aWorkspace({.text = kLetter, .pack = u"de"_s});
    QVERIFY(open);
    auto& [ground, workbench, screen] = *open;
    const QList<Finding> words = waiting(*workbench);
    QCOMPARE(words.size(), 4);

    tapOn(*screen, words[1]);
    QVERIFY(screen->bubble());
    QCOMPARE(screen->bubbleFinding()->id(), words[1].id());
    QVERIFY(!screen->bubbleFromWalk());
    QTest::keyClick(screen->columns()->originalText(), Qt::Key_Escape);
    QVERIFY(!screen->bubble());
    // Escape with no bubble does nothing.
    QTest::keyClick(screen->columns()->originalText(), Qt::Key_Escape);
    QVERIFY(!screen->bubble());

    // A tap on the step lock closes the bubble and still works the lock.
    tapOn(*screen, words[1]);
    QVERIFY(screen->bubble());
    QTest::mouseClick(screen->columns()->stepLockButton(), Qt::LeftButton);
    QVERIFY(!screen->bubble());
    QVERIFY(!screen->columns()->stepping());
    // A tap on another waiting word moves the bubble there.
    tapOn(*screen, words[1]);
    tapOn(*screen, words[3]);
    QCOMPARE(screen->bubbleFinding()->id(), words[3].id());
    QTest::keyClick(screen->bubble()->protectButton(), Qt::Key_Escape);
    QVERIFY(!screen->bubble());

    tapOn(*screen, words[2]);
    QVERIFY(screen->bubble());
    const quint32 focusedBefore = workbench->focused().value_or(0);
    screen->bubble()->protectButton()->click();
    QVERIFY(!screen->bubble());
    AWAIT_VERIFY(waiting(*workbench).size() < 4);
    QCoreApplication::processEvents();
    QVERIFY(!screen->bubble());
    QCOMPARE(workbench->focused().value_or(0), focusedBefore);
  }

  // Once Escape closed the bubble, the window shows what lies beneath where
  // it stood, shadow and all, and not a box left of it: what the screen has
  // painted there is what the screen draws now.
  void aClosedBubbleLeavesNothingBehind() {
    auto open = testing::aWorkspace({.text = kLetter, .pack = u"de"_s});
    QVERIFY(open);
    auto& [ground, workbench, screen] = *open;
    QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
    tapOn(*screen, waiting(*workbench)[1]);
    QVERIFY(screen->bubble());
    screen->repaint();
    // Where the bubble stood, with room for its shadow.
    const QRect stood = screen->bubble()->geometry().adjusted(-30, -30, 30, 30) & screen->rect();
    const auto painted = [&] {
      return screen->screen()->grabWindow(screen->winId()).toImage().copy(stood).convertToFormat(QImage::Format_RGB32);
    };
    const QImage withTheBubble = painted();
    QCOMPARE(withTheBubble.size(), stood.size());

    const QPointer<ChoiceBubble> bubble = screen->bubble();
    QTest::keyClick(bubble->protectButton(), Qt::Key_Escape);
    QVERIFY(!screen->bubble());
    QTRY_VERIFY(!bubble);
    const auto sameAsDrawnNow = [&] {
      return painted() == screen->grab(stood).toImage().convertToFormat(QImage::Format_RGB32);
    };
    QTRY_VERIFY(sameAsDrawnNow());
    QVERIFY(painted() != withTheBubble);
  }

  // The walk goes word by word, wrapping to the first; a walk-opened bubble
  // gives Protect the focus; answering the last leaves nothing focused.
  void theWalk() {
    auto open = testing::aWorkspace({.text = kLetter, .pack = u"de"_s});
    QVERIFY(open);
    auto& [ground, workbench, screen] = *open;
    const QList<Finding> words = waiting(*workbench);
    QCOMPARE(words.size(), 4);

    screen->walk();
    QCOMPARE(workbench->openPanel(), OpenPanel::review);
    QTRY_VERIFY(screen->bubble());
    QCOMPARE(screen->bubbleFinding()->id(), words[0].id());
    QVERIFY(screen->bubbleFromWalk());
    QVERIFY(screen->bubble()->protectButton()->hasFocus());
    QCOMPARE(workbench->focused(), std::optional(words[0].id()));
    QCOMPARE(screen->lookedAt()->start(), words[0].span().start());

    screen->walk();
    QTRY_COMPARE(screen->bubbleFinding().value_or(words[0]).id(), words[1].id());

    // Answer 1, 2 and 3 through the bubble: each moves on to the next word
    // after it, the last wrapping to the first; answering that one ends it.
    for (const qsizetype next : {2, 3, 0}) {
      screen->bubble()->protectButton()->click();
      AWAIT_VERIFY(screen->bubble() && screen->bubbleFinding()->id() == words[next].id());
      QVERIFY(screen->bubbleFromWalk());
    }
    screen->bubble()->protectButton()->click();
    AWAIT_VERIFY(waiting(*workbench).isEmpty());
    QTRY_VERIFY(!workbench->focused());
    QVERIFY(!screen->bubble());

    // Nothing waits: the walk closes any bubble and goes nowhere.
    screen->walk();
    QVERIFY(!screen->bubble());
  }

  // Focusing a word anywhere (a review row, a band) moves the Original text
  // to it; going to a span looks there without a bubble or a new focus.
  void theTextFollowsTheFocus() {
    auto open = testing::aWorkspace({.text = kLetter, .pack = u"de"_s});
    QVERIFY(open);
    auto& [ground, workbench, screen] = *open;
    OriginalText& text = *screen->columns()->originalText();
    const QList<Finding> words = waiting(*workbench);
    workbench->focusOn(words[2].id());
    QCOMPARE(screen->lookedAt()->start(), words[2].span().start());
    QCOMPARE(text.focusSpan()->start, qsizetype(words[2].span().start()));
    QTRY_VERIFY(text.anchor()->isVisible());

    const auto iban = static_cast<quint32>(kLetter.indexOf(u"DE89"_s));
    screen->goToSpan(Span(iban, iban + 4));
    QCOMPARE(screen->lookedAt()->start(), iban);
    QCOMPARE(text.focusSpan()->start, qsizetype(iban));
    QCOMPARE(workbench->focused(), std::optional(words[2].id()));
    QVERIFY(!screen->bubble());
  }

  void aPageWithNothingMarked() {
    auto open = testing::aWorkspace({.text = kLetter, .pack = u"de"_s});
    QVERIFY(open);
    auto& [ground, workbench, screen] = *open;
    screen->goToPage(3);
    QCOMPARE(screen->said(), std::optional(u"Page 3 has nothing the scanner marked."_s));
    QCOMPARE(screen->findChild<QLabel*>(u"said-band"_s)->text(), *screen->said());
    QVERIFY(!screen->bubble());
    QVERIFY(!screen->lookedAt());
  }

  // The document's trouble shows in a strip with no close control, until a
  // refresh that works clears it.
  void theDocumentsTrouble() {
    auto open = testing::aWorkspace({.text = kLetter, .pack = u"de"_s});
    QVERIFY(open);
    auto& [ground, workbench, screen] = *open;
    QVERIFY(!screen->troubleStrip()->isVisible());
    // A blank is no person: the core refuses to protect it.
    const auto blank = static_cast<quint32>(kLetter.indexOf(u" von "_s));
    auto selected = workbench->select(Span(blank, blank + 1));
    AWAIT_TASK(selected);
    auto refused = workbench->protectSelection(Kind::person);
    AWAIT_TASK(refused);
    QVERIFY(workbench->trouble());
    QVERIFY(screen->troubleStrip()->isVisible());
    QVERIFY(!screen->troubleStrip()->findChild<QAbstractButton*>());
    const auto peter = static_cast<quint32>(kLetter.indexOf(u"Peter"_s));
    auto again = workbench->select(Span(peter, peter + 5));
    AWAIT_TASK(again);
    QVERIFY(!screen->troubleStrip()->isVisible());
  }

  // Tab runs top bar, Original, Safe, side panel, whenever each part was
  // made; the splitter, the rail, the lock and the arrow take it as buttons.
  void tabRunsFromTheTopToThePanel() {
    const auto aField = [](const QString& key) {
      return [key](WorkspaceScreen&, QWidget* parent) -> QWidget* {
        auto* field = new QLineEdit(parent);
        field->setObjectName(key);
        field->setAccessibleName(key);
        return field;
      };
    };
    WorkspaceParts parts = standInParts();
    parts.topBar = aField(u"top-field"_s);
    parts.actsBar = aField(u"acts-field"_s);
    parts.panels[OpenPanel::review] = aField(u"panel-field"_s);
    auto open = testing::aWorkspace({.text = kLetter, .pack = u"de"_s, .parts = parts});
    QVERIFY(open);
    auto& [ground, workbench, screen] = *open;
    workbench->openReview();

    QWidget* top = screen->findChild<QWidget*>(u"top-field"_s);
    top->setFocus();
    QStringList reached{top->objectName()};
    for (int i = 0; i < 30; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      const QString key = QApplication::focusWidget()->objectName();
      if (key == reached.front()) break;
      reached << key;
    }
    const QStringList expected{u"top-field"_s, u"workspace-original-text"_s, u"document-all-lines"_s, u"workspace-step-lock"_s,
                               u"acts-field"_s,          u"workspace-splitter"_s,      u"workspace-safe-text"_s,
                               u"workspace-chips-drawn"_s, u"workspace-chips-plain"_s, u"workspace-safe-close"_s,
                               u"workspace-panel-arrow"_s, u"panel-field"_s};
    QCOMPARE(reached.join(u" "_s), expected.join(u" "_s));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget()->objectName(), u"panel-field"_s);
  }

  // In a long text the band's way to the first question and a click on a
  // review row bring the word into sight in both columns, near the top of
  // the text and far down it.
  void aFarWordComesIntoSight() {
    const QString text = aLongPlainText();
    RealWorkspace real;
    QVERIFY(real.open(text, u"en"_s));
    Workbench* workbench = real.workbench.get();
    WorkspaceScreen& screen = *real.screen;
    const QList<Finding> words = waiting(*workbench);
    QVERIFY(words.size() >= 2);
    const auto lineOf = [&](const Finding& word) {
      return static_cast<int>(text.first(word.span().start()).count(u'\n')) + 1;
    };
    QCOMPARE(lineOf(words.first()), 10'000);
    QCOMPARE(lineOf(words.last()), 120'000);

    OriginalText& original = *screen.columns()->originalText();
    SafeText& safe = *screen.columns()->safeText();
    // In the Safe column the phone number stands behind a token: the line is
    // found by its start.
    const auto bothShow = [&](const Finding& word, const QString& lineStart) {
      const qsizetype there = safe.text().indexOf(lineStart);
      return there >= 0 && inSight(original, word.span().start()) && inSight(safe, there);
    };
    QElapsedTimer took;
    const auto broughtIntoSight = [&](const Finding& word, const QString& line) {
      AWAIT_VERIFY(real.workbench->focused() == word.id());
      // Once the glide is over, the word stays where it came to stand.
      QTRY_VERIFY_WITH_TIMEOUT(bothShow(word, line), 10'000);
      qInfo("line %lld in sight in %lld ms", qlonglong(lineOf(word)), qlonglong(took.elapsed()));
      QTest::qWait(600);
      QVERIFY(bothShow(word, line));
    };

    auto* goTo = screen.findChild<QButton*>(u"workspace-go-to-question"_s);
    QVERIFY(goTo && goTo->isVisible() && goTo->isEnabled());
    took.start();
    goTo->click();
    broughtIntoSight(words.first(), u"Bitte rufen Sie Frau"_s);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(workbench->openPanel(), OpenPanel::review);

    // The list scrolled to the word's end of it, its row clicked beside its
    // texts.
    const auto clickTheRowOf = [&](const Finding& word, bool last) {
      auto* panel = qobject_cast<ReviewPanel*>(screen.sidePanel());
      QVERIFY(panel);
      auto* list = panel->findChild<QAbstractScrollArea*>(u"review-list"_s);
      QVERIFY(list);
      QScrollBar* bar = list->verticalScrollBar();
      bar->setValue(last ? bar->maximum() : 0);
      ReviewRow* row = nullptr;
      const auto listed = [&] {
        for (ReviewRow* shown : panel->rows()) {
          if (shown->finding() && shown->finding()->id() == word.id()) row = shown;
        }
        return row != nullptr;
      };
      QTRY_VERIFY(listed());
      took.start();
      QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() / 2, 3));
    };
    clickTheRowOf(words.last(), true);
    broughtIntoSight(words.last(), u"Bitte schreiben Sie Herrn"_s);
    if (QTest::currentTestFailed()) return;
    clickTheRowOf(words.first(), false);
    broughtIntoSight(words.first(), u"Bitte rufen Sie Frau"_s);
  }

  // Beside the columns of the smallest window, every row of the review
  // shows whole, its answers too, in English and in Arabic.
  void theReviewsRowsShowWhole_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << u"en"_s;
    QTest::newRow("ar") << u"ar"_s;
  }

  void theReviewsRowsShowWhole() {
    QFETCH(QString, language);
    const QString lease =
        u"Mietvertrag\n\nZwischen Anna Schneider, Lindenallee 4, 50667 Köln, und Peter Braun wird folgender "
        u"Vertrag geschlossen.\nRückfragen an Maria Becker oder an anna.schneider@example.com.\n"_s;
    RealWorkspace real;
    QVERIFY(real.open(lease, language));
    real.workbench->openReview();
    auto* panel = qobject_cast<ReviewPanel*>(real.screen->sidePanel());
    QVERIFY(panel);
    QTRY_VERIFY(!panel->rows().isEmpty());
    const auto cut = [&] {
      return (testing::textsCut(*panel) + testing::widgetsCut(*panel)).join(u"; "_s);
    };
    QTRY_VERIFY2(cut().isEmpty(), qPrintable(cut()));
    QTest::qWait(300);
    QVERIFY2(cut().isEmpty(), qPrintable(cut()));
  }

  // In Arabic the Original column stands on the right, and the panel on
  // the left.
  void arabicMirrorsTheBody() {
    auto open = testing::aWorkspace({.text = kLetter, .pack = u"de"_s, .language = u"ar"_s});
    QVERIFY(open);
    auto& [ground, workbench, screen] = *open;
    workbench->openReview();
    Columns& columns = *screen->columns();
    QVERIFY(columns.originalSide()->x() > columns.safeSide()->x());
    QVERIFY(screen->sidePanel()->x() < columns.x());
    QVERIFY(screen->panelArrow()->x() < columns.x());
    QCOMPARE(quillet::testing::controlsBreakingTheRule(*screen), QStringList{});
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::WorkspaceScreenTest)
#include "workspace_screen_test.moc"
