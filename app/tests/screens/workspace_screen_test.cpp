// The workspace screen on the real core: the empty workspace; the side
// panel's widths and the arrow that saves them; the bubble a tap on a waiting
// word opens, what closes it, and that it leaves nothing painted behind; the
// review walk from word to word, wrapping and ending with nothing focused; a
// page with nothing marked; the document's trouble strip; a far word brought
// into sight in both columns of a long text, and kept there while the
// columns learn their heights; a scroll that leads while the other column
// measures; the review's rows whole beside the columns of the smallest
// window; and the columns' order in Arabic.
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

// The same two people in 126,000 lines of uneven length, some of a word or
// two, some that wrap over several rows: the heights a column estimates
// from the lines' lengths are not those it measures later.
QString aLongUnevenText() {
  const QString words[] = {u"am"_s,     u"abend"_s,  u"gehen"_s,   u"wir"_s,    u"durch"_s,       u"den"_s,
                           u"stillen"_s, u"wald"_s,  u"zum"_s,     u"see"_s,    u"es"_s,          u"regnet"_s,
                           u"die"_s,    u"kinder"_s, u"spielen"_s, u"lange"_s,  u"im"_s,          u"garten"_s,
                           u"hinter"_s, u"dem"_s,    u"haus"_s,    u"lesen"_s,  u"herbst"_s,      u"wird"_s,
                           u"morgen"_s, u"kalt"_s,   u"wochenende"_s, u"spaziergang"_s, u"schreibtisch"_s};
  // A fixed sequence, the same on every run.
  quint32 seed = 12345;
  const auto next = [&seed](quint32 below) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % below;
  };
  QString text;
  text.reserve(126'000 * 30);
  for (int line = 1; line <= 126'000; ++line) {
    if (line == 10'000 || line == 120'000) {
      text += line == 10'000 ? kFirstPerson : kFarPerson;
    } else {
      // Mostly short lines, one in seven long enough to wrap.
      const quint32 count = next(7) == 0 ? 8 + next(22) : 1 + next(3);
      for (quint32 word = 0; word < count; ++word) {
        if (word > 0) text += u' ';
        text += words[next(std::size(words))];
      }
    }
    text += u'\n';
  }
  return text;
}

// The number of the line at the top of the view, counted from 1.
int lineAtTheTop(DocumentTextView& view) {
  const std::optional<qsizetype> top = view.offsetAt(QPointF(view.textOrigin().x() + 2, 2),
                                                     QTextLine::CursorBetweenCharacters);
  return top ? static_cast<int>(view.text().first(*top).count(u'\n')) + 1 : 0;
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

  // Clicks the row of the review's list that shows the word, beside its
  // texts, the list scrolled to the word's end of it first.
  static void clickTheRowOf(WorkspaceScreen& screen, const Finding& word, bool last) {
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
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() / 2, 3));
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

    took.start();
    clickTheRowOf(screen, words.last(), true);
    broughtIntoSight(words.last(), u"Bitte schreiben Sie Herrn"_s);
    if (QTest::currentTestFailed()) return;
    took.start();
    clickTheRowOf(screen, words.first(), false);
    broughtIntoSight(words.first(), u"Bitte rufen Sie Frau"_s);
  }

  // The word brought into sight stays there while both columns learn their
  // real heights: in a long text of uneven lines, with the review panel
  // closed at first, by the band's way to the first question and by the
  // review's rows (the far word's, then the first's), in English and in
  // Arabic; the columns are looked at again once both have measured around
  // the word, and a second later.
  void aFarWordStaysInSight_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("byARow");
    QTest::newRow("en, the band's button") << u"en"_s << false;
    QTest::newRow("en, a review row") << u"en"_s << true;
    QTest::newRow("ar, the band's button") << u"ar"_s << false;
    QTest::newRow("ar, a review row") << u"ar"_s << true;
  }

  void aFarWordStaysInSight() {
    QFETCH(QString, language);
    QFETCH(bool, byARow);
    const QString text = aLongUnevenText();
    RealWorkspace real;
    QVERIFY(real.open(text, language));
    Workbench* workbench = real.workbench.get();
    WorkspaceScreen& screen = *real.screen;
    QCOMPARE(workbench->openPanel(), OpenPanel::none);
    const QList<Finding> words = waiting(*workbench);
    QVERIFY(words.size() >= 2);
    const auto lineOf = [&](const Finding& word) {
      return static_cast<int>(text.first(word.span().start()).count(u'\n')) + 1;
    };
    QCOMPARE(lineOf(words.first()), 10'000);
    QCOMPARE(lineOf(words.last()), 120'000);

    OriginalText& original = *screen.columns()->originalText();
    SafeText& safe = *screen.columns()->safeText();
    QTRY_VERIFY(!safe.text().isEmpty());
    const auto whereTheyStand = [&] {
      return u"the Original at line %1, the Safe column at line %2"_s.arg(lineAtTheTop(original))
          .arg(lineAtTheTop(safe));
    };
    QElapsedTimer took;
    // In the Safe column the phone number stands behind a token: the line is
    // found by its start.
    const auto staysInSight = [&](const Finding& word, const QString& lineStart) {
      const auto bothShow = [&] {
        const qsizetype there = safe.text().indexOf(lineStart);
        return there >= 0 && inSight(original, word.span().start()) && inSight(safe, there);
      };
      AWAIT_VERIFY(workbench->focused() == word.id());
      QTRY_VERIFY2_WITH_TIMEOUT(bothShow(), qPrintable(whereTheyStand()), 10'000);
      const qint64 landed = took.elapsed();
      // Measuring ends where the columns stand; a column that walks away
      // ends the wait too.
      QVERIFY(QTest::qWaitFor(
          [&] { return (original.heightsMeasured() && safe.heightsMeasured()) || !bothShow(); }, 120'000));
      qInfo("line %d in sight in %lld ms, both columns measured in %lld ms", lineOf(word), qlonglong(landed),
            qlonglong(took.elapsed()));
      QVERIFY2(bothShow(), qPrintable(whereTheyStand()));
      QVERIFY(original.heightsMeasured() && safe.heightsMeasured());
      QTest::qWait(1000);
      QVERIFY2(bothShow(), qPrintable(whereTheyStand()));
    };

    if (!byARow) {
      auto* goTo = screen.findChild<QButton*>(u"workspace-go-to-question"_s);
      QVERIFY(goTo && goTo->isVisible() && goTo->isEnabled());
      took.start();
      goTo->click();
      staysInSight(words.first(), u"Bitte rufen Sie Frau"_s);
      return;
    }

    // Opening the review goes to the first word; then the far word's row
    // and the first word's row again.
    took.start();
    workbench->openReview();
    staysInSight(words.first(), u"Bitte rufen Sie Frau"_s);
    if (QTest::currentTestFailed()) return;
    took.start();
    clickTheRowOf(screen, words.last(), true);
    staysInSight(words.last(), u"Bitte schreiben Sie Herrn"_s);
    if (QTest::currentTestFailed()) return;
    took.start();
    clickTheRowOf(screen, words.first(), false);
    staysInSight(words.first(), u"Bitte rufen Sie Frau"_s);
  }

  // A scroll by the user leads while the other column is still learning its
  // heights, and afterwards neither column moves the other while both
  // measure: each keeps the line the user brought to its top.
  void aScrollLeadsWhileTheOtherMeasures_data() {
    QTest::addColumn<bool>("theOriginalLeads");
    QTest::newRow("the Original scrolled") << true;
    QTest::newRow("the Safe column scrolled") << false;
  }

  void aScrollLeadsWhileTheOtherMeasures() {
    QFETCH(bool, theOriginalLeads);
    RealWorkspace real;
    QVERIFY(real.open(aLongUnevenText(), u"en"_s));
    Columns& columns = *real.screen->columns();
    QTRY_VERIFY(!columns.safeText()->text().isEmpty());
    DocumentTextView* const both[] = {columns.originalText(), columns.safeText()};
    DocumentTextView& lead = *both[theOriginalLeads ? 0 : 1];
    DocumentTextView& other = *both[theOriginalLeads ? 1 : 0];
    const auto share = [](DocumentTextView& view) { return view.scrollTop() / view.largestScrollTop(); };

    // Dragged to the middle, where neither column has measured yet.
    QScrollBar* bar = lead.verticalScrollBar();
    bar->setSliderPosition(bar->maximum() / 2);
    QVERIFY2(std::abs(share(other) - share(lead)) < 0.05, qPrintable(u"%1 %2"_s.arg(share(other)).arg(share(lead))));
    QVERIFY(!other.heightsMeasured());

    // A page further down while the other measures there.
    const qreal otherWas = other.scrollTop();
    const qreal leadWas = lead.scrollTop();
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QVERIFY(!other.heightsMeasured());
    const qreal step = lead.scrollTop() - leadWas;
    QVERIFY(step > 0);
    QVERIFY2(other.scrollTop() - otherWas > step / 2,
             qPrintable(u"the lead moved by %1, the other by %2"_s.arg(step).arg(other.scrollTop() - otherWas)));

    const int leadsLine = lineAtTheTop(lead);
    const int othersLine = lineAtTheTop(other);
    QElapsedTimer took;
    took.start();
    QVERIFY(QTest::qWaitFor(
        [&] {
          return (lead.heightsMeasured() && other.heightsMeasured()) || lineAtTheTop(lead) != leadsLine ||
                 lineAtTheTop(other) != othersLine;
        },
        120'000));
    qInfo("both columns measured in %lld ms", qlonglong(took.elapsed()));
    QCOMPARE(lineAtTheTop(lead), leadsLine);
    QCOMPARE(lineAtTheTop(other), othersLine);
    QVERIFY(lead.heightsMeasured() && other.heightsMeasured());
    QTest::qWait(1000);
    QCOMPARE(lineAtTheTop(lead), leadsLine);
    QCOMPARE(lineAtTheTop(other), othersLine);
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
