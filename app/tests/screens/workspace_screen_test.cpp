// The workspace screen on the real core: the empty workspace; the side
// panel's widths and the arrow that saves them; the bubble a tap on a waiting
// word opens, what closes it, and that it leaves nothing painted behind; the
// review walk from word to word, wrapping and ending with nothing focused;
// the walk's bubble at the word it answers, on every road to a word, and a
// screen that goes while the text glides there; a page with nothing marked;
// the document's trouble strip; a far word brought into sight in both
// columns of a long text, and kept there while the columns learn their
// heights; a scroll that leads while the other column
// measures; the review's rows whole beside the columns of the smallest
// window; and the columns' order in Arabic.
#include "screens/workspace/workspace_screen.h"

#include "controls_support.h"
#include "workspace_support.h"

#include "core/going_to_a_word.h"
#include "screens/review/review_list_model.h"
#include "screens/review/review_panel.h"
#include "screens/review/review_row.h"
#include "screens/shell/real_workspace_parts.h"
#include "screens/shell/shell_state.h"
#include "screens/workspace/columns.h"
#include "screens/workspace/column_side.h"
#include "screens/workspace/panel_arrow.h"
#include "support/real_core.h"
#include "support/what_is_cut.h"
#include "widgets/bits/bubble_place.h"
#include "widgets/bits/choice_bubble.h"
#include "widgets/bits/q_button.h"
#include "widgets/bits/trouble.h"
#include "widgets/document_text/original_text.h"
#include "widgets/document_text/safe_text.h"
#include "widgets/document_text/word_on_the_glass.h"

#include "bridge/api.h"

#include <QAbstractAnimation>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QImage>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <memory>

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

// A letter of three pages with two people on each, on its first line and
// forty lines further down, so that no two of them are in sight together;
// read with "de", each of their two names waits for the user's word.
const QString kPeopleOfTheLetter[] = {u"Sabine Keller"_s, u"Katharina Vogel"_s, u"Jonas Hartmann"_s,
                                      u"Lena Fischer"_s,  u"Paul Wagner"_s,     u"Miriam Becker"_s};

QString aLetterOfThreePages() {
  const QString plain[] = {u"am abend gehen wir durch den stillen wald zum see"_s, u"es regnet"_s,
                           u"die kinder spielen lange im garten hinter dem haus"_s, u"wir lesen"_s,
                           u"im herbst wird es am morgen kalt"_s};
  QStringList pages;
  for (int page = 0; page < 3; ++page) {
    QString text;
    for (int person = 0; person < 2; ++person) {
      text += u"Das Paket ist für "_s + kPeopleOfTheLetter[page * 2 + person] + u".\n"_s;
      for (int line = 0; line < 40; ++line) text += plain[line % 5] + u'\n';
    }
    pages << text;
  }
  return pages.join(u'\f');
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

// The screen with the parts the shell gives it, in the smallest window,
// how many times they were asked to go to a word and, for each answer, whether
// the screen that asked still stood to take it (a step of the screen's own
// resumes then).
struct RealWorkspace {
  std::unique_ptr<Ground> ground;
  std::unique_ptr<Workbench> workbench;
  std::unique_ptr<ShellState> shell;
  std::unique_ptr<WorkspaceScreen> screen;
  int glides = 0;
  // Shared with the answers, which may come after this is gone.
  std::shared_ptr<QList<bool>> answeredToTheScreen = std::make_shared<QList<bool>>();

  ~RealWorkspace() { screen.reset(); }

  bool open(const QString& text, const QString& language, const QString& pack = u"de"_s) {
    ground = testing::aGround();
    workbench = ground ? testing::aDocument(text, pack) : nullptr;
    if (!workbench) return false;
    shell = std::make_unique<ShellState>(*ground, std::nullopt);
    const AppLocalizations sentences = quillet::testing::catalogueOf(language);
    WorkspaceParts parts = realWorkspaceParts(sentences, *shell);
    parts.goToTheWord = [this, glide = parts.goToTheWord](WorkspaceScreen& on, std::optional<quint32> finding) {
      ++glides;
      Pending<std::optional<QPoint>> there = glide(on, finding);
      there.then(QCoreApplication::instance(),
                 [answered = answeredToTheScreen, asked = QPointer<WorkspaceScreen>(&on)](const auto&) {
                   *answered << !asked.isNull();
                 });
      return there;
    };
    screen = std::make_unique<WorkspaceScreen>(sentences, *ground, workbench.get(), WorkspaceActions{},
                                               std::move(parts));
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
  // texts, the list scrolled first as far down it as the row stands among
  // the rows.
  static void clickTheRowOf(WorkspaceScreen& screen, const Finding& word) {
    auto* panel = qobject_cast<ReviewPanel*>(screen.sidePanel());
    QVERIFY(panel);
    auto* list = panel->findChild<QAbstractScrollArea*>(u"review-list"_s);
    QVERIFY(list);
    const std::optional<int> at = panel->model().rowOf(word.id());
    QVERIFY(at);
    QScrollBar* bar = list->verticalScrollBar();
    bar->setValue(bar->maximum() * *at / std::max(1, panel->model().rowCount() - 1));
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

  // Presses the button of that key with the mouse, or gives it the keys and
  // presses Enter.
  static void press(WorkspaceScreen& screen, const QString& key, bool byKeys) {
    auto* button = screen.findChild<QButton*>(key);
    QVERIFY2(button, qPrintable(key));
    QTRY_VERIFY2(button->isVisible() && button->isEnabled(), qPrintable(key));
    if (byKeys) {
      button->setFocus(Qt::TabFocusReason);
      QTest::keyClick(button, Qt::Key_Return);
    } else {
      QTest::mouseClick(button, Qt::LeftButton);
    }
  }

  // Chooses the review's row of the word: a click on it, or the arrow keys
  // in the list until it is the one pointed at.
  static void chooseTheRowOf(WorkspaceScreen& screen, Workbench& workbench, const Finding& word, bool byKeys) {
    if (byKeys) {
      QWidget* list = screen.sidePanel() ? screen.sidePanel()->findChild<QWidget*>(u"review-list"_s) : nullptr;
      QVERIFY(list);
      list->setFocus(Qt::TabFocusReason);
      for (int step = 0; step < 12 && workbench.focused() != word.id(); ++step) QTest::keyClick(list, Qt::Key_Down);
    } else {
      clickTheRowOf(screen, word);
      if (QTest::currentTestFailed()) return;
    }
    QCOMPARE(workbench.focused(), std::optional(word.id()));
  }

  static bool gliding(const DocumentTextView& view) {
    const QList<QAbstractAnimation*> glides = view.findChildren<QAbstractAnimation*>();
    return std::ranges::any_of(glides, [](const QAbstractAnimation* glide) {
      return glide->state() == QAbstractAnimation::Running;
    });
  }

  // Once the glide has ended with the bubble open for the word: the bubble
  // stands under the word's first box, the review points at the word's row
  // alone, and both columns show it.
  static void theBubbleStandsAt(WorkspaceScreen& screen, Workbench& workbench, const Finding& word,
                                const QString& name) {
    OriginalText& original = *screen.columns()->originalText();
    SafeText& safe = *screen.columns()->safeText();
    const auto open = [&] {
      const std::optional<Finding> shown = screen.bubbleFinding();
      return shown && shown->id() == word.id() && screen.bubble()->isVisible() && !gliding(original);
    };
    QTRY_VERIFY2(open(), qPrintable(name));
    QCOMPARE(workbench.focused(), std::optional(word.id()));
    QVERIFY2(screen.lookedAt() == word.span(), qPrintable(name));

    const std::vector<QRectF> boxes = original.boxesOf(word.span().start(), word.span().end());
    QVERIFY2(!boxes.empty() && inSight(original, word.span().start()), qPrintable(name));
    const QPointF corner = original.viewport()->mapTo(&screen, boxes.front().topLeft());
    const QRectF box(corner, boxes.front().size());
    const QRect bubble = screen.bubble()->geometry();
    // 14 under the box, over its middle as far as the window lets it.
    const int left = std::clamp(qRound(box.center().x()) - bubbleWidth / 2, 12,
                                std::max(12, screen.width() - bubbleWidth - 12));
    QVERIFY2(std::abs(bubble.top() - (box.bottom() + 14)) <= 1 && std::abs(bubble.left() - left) <= 1,
             qPrintable(u"%1: the bubble at (%2, %3), the word's box at (%4, %5) %6 wide"_s.arg(name)
                            .arg(bubble.left()).arg(bubble.top()).arg(box.left()).arg(box.bottom())
                            .arg(box.width())));

    auto* panel = qobject_cast<ReviewPanel*>(screen.sidePanel());
    QVERIFY2(panel, qPrintable(name));
    QList<quint32> pointedAt;
    for (const ReviewRow* row : panel->rows()) {
      if (row->isFocused() && row->finding()) pointedAt << row->finding()->id();
    }
    QVERIFY2(pointedAt == QList<quint32>{word.id()},
             qPrintable(u"%1: the review points at %2 rows"_s.arg(name).arg(pointedAt.size())));

    const std::optional<qsizetype> there = going_to_a_word::theSamePlaceIn(safe.text(), original.text(), word.span());
    QVERIFY2(there && inSight(safe, *there), qPrintable(name));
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

  // Every step of the walk opens the bubble at the word it answers, by the
  // mouse and by the keys, in English and in Arabic: the band's way to the
  // first word, then Next; Next after Next; a later row chosen, the panel
  // closed, then Next; Next after an answer while an earlier word still
  // waits; a page chosen from the top bar. Each step ends with one glide
  // to its word, the bubble under it, its row the review's and both columns
  // showing it; "Leave it" then leaves that word in the clear and no other.
  void theBubbleAnswersTheWordItStandsAt_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("byKeys");
    QTest::newRow("en, the mouse") << u"en"_s << false;
    QTest::newRow("en, the keys") << u"en"_s << true;
    QTest::newRow("ar, the mouse") << u"ar"_s << false;
    QTest::newRow("ar, the keys") << u"ar"_s << true;
  }

  void theBubbleAnswersTheWordItStandsAt() {
    QFETCH(QString, language);
    QFETCH(bool, byKeys);
    const QString letter = aLetterOfThreePages();
    const AppLocalizations sentences = quillet::testing::catalogueOf(language);
    // A step of the road and the word it ends at (its place among the
    // waiting words, in reading order); none: it opens no bubble. Each step
    // glides the text once.
    struct Step {
      std::function<void(RealWorkspace&, const QList<Finding>&)> take;
      std::optional<int> endsAt;
      bool onceGlides = true;  // false: a row chosen by the keys glides at every row passed
    };
    const Step next{[byKeys](RealWorkspace& real, const QList<Finding>&) {
                      press(*real.screen, u"acts-review"_s, byKeys);
                    },
                    std::nullopt};
    const auto nextTo = [&](int word) { return Step{next.take, word}; };
    struct Case {
      const char* name;
      QList<Step> road;
    };
    const QList<Case> cases{
        {"the band's first, then Next",
         {Step{[byKeys](RealWorkspace& real, const QList<Finding>& words) {
                 press(*real.screen, u"workspace-go-to-question"_s, byKeys);
                 AWAIT_VERIFY(real.workbench->focused() == words[0].id());
                 QTRY_VERIFY(!gliding(*real.screen->columns()->originalText()));
               },
               std::nullopt},
          nextTo(1), nextTo(2)}},
        {"Next, Next", {nextTo(0), nextTo(1), nextTo(2), nextTo(3)}},
        {"a later row, the panel closed, Next",
         {nextTo(0),
          Step{[byKeys](RealWorkspace& real, const QList<Finding>& words) {
                 chooseTheRowOf(*real.screen, *real.workbench, words[3], byKeys);
                 // The walk's bubble by the first word goes with the text.
                 QVERIFY(!real.screen->bubble());
                 QTRY_VERIFY(!gliding(*real.screen->columns()->originalText()));
                 press(*real.screen, u"review-close"_s, byKeys);
                 QTRY_COMPARE(real.workbench->openPanel(), OpenPanel::none);
               },
               std::nullopt, !byKeys},
          nextTo(4)}},
        {"Next, then an answer",
         {nextTo(0), nextTo(1),
          // The Workbench turns to the first word, which still waits; the
          // walk goes on after the word answered.
          Step{[byKeys](RealWorkspace& real, const QList<Finding>&) {
                 QButton* protect = real.screen->bubble()->protectButton();
                 if (byKeys) {
                   QTest::keyClick(protect, Qt::Key_Return);
                 } else {
                   QTest::mouseClick(protect, Qt::LeftButton);
                 }
               },
               2}}},
        {"a page jump",
         {nextTo(0), Step{[&sentences](RealWorkspace& real, const QList<Finding>&) {
                            QAction* third = nullptr;
                            for (QAction* entry : real.screen->findChildren<QAction*>()) {
                              if (entry->text() == sentences.pageNumber(3)) third = entry;
                            }
                            QVERIFY(third);
                            third->trigger();
                          },
                          8}}},
    };
    for (const Case& c : cases) {
      const QString name = u"%1 (%2)"_s.arg(QLatin1String(c.name), language);
      RealWorkspace real;
      QVERIFY2(real.open(letter, language), qPrintable(name));
      const QList<Finding> words = waiting(*real.workbench);
      QCOMPARE(words.size(), 12);
      const auto textOf = [&](const Finding& word) {
        return letter.mid(word.span().start(), word.span().end() - word.span().start());
      };
      const auto wordOf = [&](int at) { return textOf(words[at]); };
      QCOMPARE(wordOf(2) + u' ' + wordOf(3), kPeopleOfTheLetter[1]);
      QCOMPARE(wordOf(8) + u' ' + wordOf(9), kPeopleOfTheLetter[4]);

      qInfo("%s", qPrintable(name));
      for (const Step& step : c.road) {
        const int glidesBefore = real.glides;
        step.take(real, words);
        if (QTest::currentTestFailed()) return;
        const QString at = step.endsAt ? u"%1, at %2"_s.arg(name, wordOf(*step.endsAt)) : name;
        if (step.endsAt) theBubbleStandsAt(*real.screen, *real.workbench, words[*step.endsAt], at);
        if (QTest::currentTestFailed()) return;
        QVERIFY2(!step.onceGlides || real.glides - glidesBefore == 1,
                 qPrintable(u"%1: %2 glides"_s.arg(at).arg(real.glides - glidesBefore)));
      }

      // "Leave it" leaves the word the bubble stands at, and only that one;
      // the walk goes on to the word after it.
      const Finding shown = *real.screen->bubbleFinding();
      QList<quint32> others;
      for (const Finding& word : waiting(*real.workbench)) {
        if (word.id() != shown.id()) others << word.id();
      }
      const std::optional<Finding> after = going_to_a_word::theWaitingWordAfter(
          real.workbench->snapshot()->findings(), shown);
      QVERIFY(after && after->id() != shown.id());
      const int glidesBefore = real.glides;
      QButton* leave = real.screen->bubble()->leaveButton();
      if (byKeys) {
        leave->setFocus(Qt::TabFocusReason);
        QTest::keyClick(leave, Qt::Key_Return);
      } else {
        QTest::mouseClick(leave, Qt::LeftButton);
      }
      const auto stillWaiting = [&] {
        QList<quint32> ids;
        for (const Finding& word : waiting(*real.workbench)) ids << word.id();
        return ids;
      };
      AWAIT_COMPARE(stillWaiting(), others);
      const QString goneOn = u"%1, after leaving %2"_s.arg(name, textOf(shown));
      theBubbleStandsAt(*real.screen, *real.workbench, *after, goneOn);
      if (QTest::currentTestFailed()) return;
      QVERIFY2(real.glides - glidesBefore == 1,
               qPrintable(u"%1: %2 glides"_s.arg(goneOn).arg(real.glides - glidesBefore)));
    }
  }

  // A screen that goes while the walk glides to a word goes whole: the glide
  // it takes with it answers once the screen is gone, so the step is given
  // up, never resumed on a screen half destroyed.
  void theScreenGoesWhileTheWalkGlides() {
    RealWorkspace real;
    QVERIFY(real.open(aLetterOfThreePages(), u"en"_s));
    press(*real.screen, u"acts-review"_s, false);
    QTRY_VERIFY(gliding(*real.screen->columns()->originalText()));
    const std::shared_ptr<QList<bool>> answered = real.answeredToTheScreen;
    const qsizetype before = answered->size();
    real.screen.reset();
    QTRY_COMPARE(answered->size(), before + 1);
    QVERIFY2(!answered->back(), "the glide answered the screen on its way out");
    QCOMPARE(real.workbench->openPanel(), OpenPanel::review);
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
    clickTheRowOf(screen, words.last());
    broughtIntoSight(words.last(), u"Bitte schreiben Sie Herrn"_s);
    if (QTest::currentTestFailed()) return;
    took.start();
    clickTheRowOf(screen, words.first());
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
    clickTheRowOf(screen, words.last());
    staysInSight(words.last(), u"Bitte schreiben Sie Herrn"_s);
    if (QTest::currentTestFailed()) return;
    took.start();
    clickTheRowOf(screen, words.first());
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
