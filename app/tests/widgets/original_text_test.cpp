// The Original text under the pointer: what a tap means (a word, the pair,
// nothing, a mark, a press inside held lines), when a press stops being a
// tap, and that every mark of a document with offset-shifting features is
// drawn where its value stands and answers a tap there.
#include "widgets/document_text/original_text.h"
#include "widgets/line_gutter/all_lines_band.h"

#include "document_fixture.h"
#include "support/sentences.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

namespace {

using testing::english;

// Runs out only when the test says so.
class ManualForgetTimer : public ForgetTimer {
 public:
  // The time asked for is ignored; only the callback is kept, and a later start replaces an
  // earlier one.
  void start(std::chrono::milliseconds, std::function<void()> then) override { then_ = std::move(then); }
  void cancel() override { then_ = nullptr; }
  void runOut() {
    // The callback is taken out before it is called, so one that starts the timer again keeps its
    // new callback. With nothing pending this does nothing.
    if (then_) std::exchange(then_, nullptr)();
  }

 private:
  std::function<void()> then_;
};

// A view with its text and marks, already shown, whose timer the test controls. Each case makes
// its own, so no selection or remembered word carries over from the case before.
struct Shown {
  explicit Shown(const QString& text, std::vector<TextMark> marks = {}) : view(english()) {
    auto manual = std::make_unique<ManualForgetTimer>();
    // Kept before the view takes ownership, so the test can still run the timer out. It is valid
    // as long as the view keeps that timer.
    timer = manual.get();
    view.setForgetTimer(std::move(manual));
    // The text goes in before the marks, whose offsets count in it.
    view.setText(text);
    view.setMarks(std::move(marks));
    view.resize(640, 360);
    view.show();
  }

  // The middle of the character at the offset, in the viewport.
  QPointF middleOf(qsizetype offset) { return view.boxesOf(offset, offset + 1).front().center(); }

  OriginalText view;
  ManualForgetTimer* timer = nullptr;
};

void send(QWidget* viewport, QEvent::Type type, QPointF at) {
  const bool down = type == QEvent::MouseButtonPress;
  // mapToGlobal would round the point to whole pixels.
  const QPointF global = at + QPointF(viewport->mapToGlobal(QPoint(0, 0)));
  // Qt gives the buttons held after the event, so a release of the only button reports none while
  // the press reports the left one.
  QMouseEvent event(type, at, global, Qt::LeftButton, down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(viewport, &event);
}

// A press and a release where QTest's whole pixels cannot reach.
void pressAndRelease(QWidget* viewport, QPointF down, QPointF up) {
  // No move event is sent in between: the distance is known to the view only from the two points.
  send(viewport, QEvent::MouseButtonPress, down);
  send(viewport, QEvent::MouseButtonRelease, up);
}

// The point is rounded to whole pixels. That is close enough for the middle of a character, but
// not for telling 6 pixels from 6.01.
void tapAt(QWidget* viewport, QPointF at) { QTest::mouseClick(viewport, Qt::LeftButton, {}, at.toPoint()); }

// Lets the deferred selection of a tap land, if one is coming.
void settle() {
  // Several rounds, because an event handled in one may post another for the next.
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

}  // namespace

class OriginalTextTest : public QObject {
  Q_OBJECT

 private slots:
  // The steps of one case act on one view, so each tap meets the selection and the remembered word
  // that the steps before it left.
  void tapsSelectAWordThenThePair() {
    struct Step {
      enum { tap, tapPastTheEnd, timerRunsOut } what;
      qsizetype at;
      // Start and end offsets, the end not included: in "Hello, world" the words are 0 to 5 and 7
      // to 12, and the pair is 0 to 12.
      std::optional<TextRange> selected;  // none: only the press's caret
    };
    struct Case {
      const char* name;
      QString text;
      std::vector<Step> steps;
    };
    // A second tap on a word widens the selection to the word after it, and a third goes back to
    // the word. Once the timer has run out the selection stays, but the next tap counts as a first
    // one. The last word, or a word before a line feed, has no partner and stays alone.
    const std::vector<Case> cases = {
        {"word, pair, word again",
         u"Hello, world"_s,
         {{Step::tap, 1, TextRange{0, 5}}, {Step::tap, 2, TextRange{0, 12}}, {Step::tap, 1, TextRange{0, 5}}}},
        {"after 300 ms the word alone",
         u"Hello, world"_s,
         {{Step::tap, 1, TextRange{0, 5}},
          {Step::timerRunsOut, 0, TextRange{0, 5}},
          {Step::tap, 3, TextRange{0, 5}}}},
        {"no pair across a line feed",
         u"alpha\nbeta"_s,
         {{Step::tap, 1, TextRange{0, 5}}, {Step::tap, 1, TextRange{0, 5}}}},
        {"the last word alone",
         u"Hello, world"_s,
         {{Step::tap, 8, TextRange{7, 12}}, {Step::tap, 9, TextRange{7, 12}}}},
        {"after the last character nothing", u"Hello"_s, {{Step::tapPastTheEnd, 0, std::nullopt}}},
        {"on a separator nothing", u"Hello world"_s, {{Step::tap, 5, std::nullopt}, {Step::tap, 5, std::nullopt}}},
    };
    for (const Case& c : cases) {
      Shown shown(c.text);
      QVERIFY(QTest::qWaitForWindowExposed(&shown.view));
      for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const Step& step = c.steps[i];
        const QByteArray where = QByteArray(c.name) + ", step " + QByteArray::number(qsizetype(i));
        switch (step.what) {
          case Step::tap:
            tapAt(shown.view.viewport(), shown.middleOf(step.at));
            break;
          case Step::tapPastTheEnd:
            // 40 pixels to the right of the last character's middle is beyond the text but still
            // at the height of its line.
            tapAt(shown.view.viewport(), shown.middleOf(c.text.size() - 1) + QPointF(40, 0));
            break;
          case Step::timerRunsOut:
            shown.timer->runOut();
            break;
        }
        settle();
        if (step.selected) {
          // The selection of a tap lands later, so this check retries. An empty selection could
          // pass before a late one arrives, which is why the events are settled first.
          QTRY_VERIFY2(shown.view.selection() == *step.selected, where.constData());
        } else {
          QVERIFY2(shown.view.selection().empty(), where.constData());
        }
      }
    }
  }

  void sixPixelsIsATapAndMoreIsADrag() {
    Shown shown(u"Hello, world"_s);
    QVERIFY(QTest::qWaitForWindowExposed(&shown.view));
    QWidget* viewport = shown.view.viewport();
    const QPointF e = shown.middleOf(1);

    // Exactly 6 pixels still counts as a tap on the word where the press went down.
    pressAndRelease(viewport, e, e + QPointF(6, 0));
    QTRY_COMPARE(shown.view.selection(), (TextRange{0, 5}));

    // A press that moves 6.01 is a drag: it taps nothing and forgets the word,
    // so the next tap selects the word again rather than the pair.
    pressAndRelease(viewport, e, e + QPointF(6.01, 0));
    settle();
    QVERIFY(shown.view.selection().empty());
    // If the drag had left the word remembered, this tap would select 0 to 12 instead of 0 to 5.
    tapAt(viewport, e);
    settle();
    QTRY_COMPARE(shown.view.selection(), (TextRange{0, 5}));
    tapAt(viewport, e);
    QTRY_COMPARE(shown.view.selection(), (TextRange{0, 12}));
  }

  void marksAndHeldLines() {
    using Look = TextMark::Look;
    const QString text = u"Anna Berg lives at Main Street 5\nand then on a second line"_s;
    const std::vector<TextMark> marks{{0, 9, Look::suggested}, {19, 32, Look::protectedOtherwise}};
    enum class Heard { waiting, protectedMark, heldPress, word };
    struct Case {
      const char* name;
      std::optional<HeldLines> held;
      qsizetype at;
      Heard heard;
      int mark;
    };
    const std::vector<Case> cases = {
        {"a suggested mark", std::nullopt, 2, Heard::waiting, 0},
        {"a protected mark", std::nullopt, 25, Heard::protectedMark, 1},
        {"a suggested mark inside held lines is a held press", HeldLines{0, 0}, 2, Heard::heldPress, 0},
        {"a protected mark inside held lines reports its mark", HeldLines{0, 1}, 25, Heard::protectedMark, 1},
        {"a plain word inside held lines", HeldLines{1, 0}, 11, Heard::heldPress, 0},
        {"a suggested mark outside held lines", HeldLines{1, 1}, 2, Heard::waiting, 0},
        {"a plain word outside held lines", HeldLines{1, 1}, 11, Heard::word, 0},
    };
    for (const Case& c : cases) {
      Shown shown(text, marks);
      shown.view.setHeldLines(c.held);
      QVERIFY(QTest::qWaitForWindowExposed(&shown.view));
      // The spies are attached once the view stands with its marks and held lines, so they count
      // only what the tap causes.
      QSignalSpy waiting(&shown.view, &OriginalText::waitingMarkTapped);
      QSignalSpy protectedMark(&shown.view, &OriginalText::protectedMarkTapped);
      QSignalSpy held(&shown.view, &OriginalText::heldLinePressed);
      const QPointF at = shown.middleOf(c.at);
      tapAt(shown.view.viewport(), at);
      settle();
      // All three counts are checked in each case, so a tap that is heard in two ways fails, and a
      // tap on a plain word must leave all three silent.
      QVERIFY2(waiting.size() == (c.heard == Heard::waiting ? 1 : 0), c.name);
      QVERIFY2(protectedMark.size() == (c.heard == Heard::protectedMark ? 1 : 0), c.name);
      QVERIFY2(held.size() == (c.heard == Heard::heldPress ? 1 : 0), c.name);
      if (c.heard == Heard::waiting) {
        QVERIFY2(waiting.front().at(0).toInt() == c.mark, c.name);
        // The signal carries the global place of the tap. The point is rounded here just as tapAt
        // rounds it, or the two would differ by a fraction of a pixel.
        QVERIFY2(waiting.front().at(1).toPointF() == shown.view.viewport()->mapToGlobal(at.toPoint()).toPointF(),
                 c.name);
      }
      if (c.heard == Heard::protectedMark) QVERIFY2(protectedMark.front().at(0).toInt() == c.mark, c.name);
      // A held press reports the offset in the text, not the number of a mark.
      if (c.heard == Heard::heldPress) QVERIFY2(held.front().at(0).toLongLong() == c.at, c.name);
      if (c.heard == Heard::word) QTRY_VERIFY2(shown.view.selection() == (TextRange{10, 15}), c.name);
    }
  }

  // Enter with the caret in a mark, or just after it, answers as a tap on
  // it; elsewhere, or with a modifier, it does nothing of the kind.
  void enterOnAMarkIsATapOnIt() {
    using Look = TextMark::Look;
    const QString text = u"Anna Berg lives at Main Street 5\nand then on a second line"_s;
    const std::vector<TextMark> marks{{0, 9, Look::suggested}, {19, 32, Look::protectedOtherwise}};
    enum class Heard { nothing, waiting, protectedMark };
    struct Case {
      const char* name;
      qsizetype caret;
      Qt::KeyboardModifiers modifiers;
      Heard heard;
      int mark;
    };
    // Offset 32 is the end of the second mark, already outside its range, yet Enter there must
    // still answer for it. Offset 12 is in "lives", and 40 is in "then" on the second line.
    const std::vector<Case> cases = {
        {"the caret at a suggested mark's start", 0, Qt::NoModifier, Heard::waiting, 0},
        {"the caret inside a protected mark", 25, Qt::NoModifier, Heard::protectedMark, 1},
        {"the caret just after a protected mark", 32, Qt::NoModifier, Heard::protectedMark, 1},
        {"the caret between the marks", 12, Qt::NoModifier, Heard::nothing, 0},
        {"the caret on the second line", 40, Qt::NoModifier, Heard::nothing, 0},
        {"Shift+Enter in a mark", 25, Qt::ShiftModifier, Heard::nothing, 0},
    };
    for (const Case& c : cases) {
      Shown shown(text, marks);
      QVERIFY(QTest::qWaitForWindowExposed(&shown.view));
      // A selection that starts and ends at the same offset only places the caret.
      shown.view.setSelection(c.caret, c.caret);
      QSignalSpy waiting(&shown.view, &OriginalText::waitingMarkTapped);
      QSignalSpy protectedMark(&shown.view, &OriginalText::protectedMarkTapped);
      QTest::keyClick(&shown.view, Qt::Key_Return, c.modifiers);
      QVERIFY2(waiting.size() == (c.heard == Heard::waiting ? 1 : 0), c.name);
      QVERIFY2(protectedMark.size() == (c.heard == Heard::protectedMark ? 1 : 0), c.name);
      if (c.heard == Heard::waiting) {
        QVERIFY2(waiting.front().at(0).toInt() == c.mark, c.name);
        // Under the caret, where a bubble may stand by the word.
        const QRectF caret = shown.view.caretRect(c.caret);
        QVERIFY2(waiting.front().at(1).toPointF() == shown.view.viewport()->mapToGlobal(caret.bottomLeft()), c.name);
      }
      if (c.heard == Heard::protectedMark) QVERIFY2(protectedMark.front().at(0).toInt() == c.mark, c.name);
    }
  }

  void theGutterAndTheBandAskToHoldLines() {
    Shown shown(u"one\ntwo\nthree"_s);
    QVERIFY(QTest::qWaitForWindowExposed(&shown.view));
    QSignalSpy asked(&shown.view, &OriginalText::holdLinesAsked);
    QTest::keyClick(shown.view.band(), Qt::Key_Space);
    // Space on the band asks for the whole text. Lines count from zero, so three lines are
    // reported as first 0 and last 2, while the label gives their number, 3.
    QTRY_COMPARE(asked.size(), 1);
    QCOMPARE(asked.front().at(0).toInt(), 0);
    QCOMPARE(asked.front().at(1).toInt(), 2);
    QCOMPARE(shown.view.band()->text(), u"All 3 lines"_s);
  }

  // The hand-made fixture; the same text read through the core is checked in
  // original_text_from_the_core_test.
  void everyMarkStandsOnItsValueAndAnswersATapThere() {
    const quillet::testing::MarkedDocument document = quillet::testing::handMadeDocument();
    Shown shown(document.text, document.marks);
    QVERIFY(QTest::qWaitForWindowExposed(&shown.view));
    // The sizes are compared first because the comparison below reads the fixture's text for as
    // many units as the view's text has, and would run past its end if the view's were longer.
    QCOMPARE(shown.view.text().size(), document.text.size());
    QVERIFY(std::equal(shown.view.text().cbegin(), shown.view.text().cend(), document.text.cbegin()));
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(&shown.view);
    // Assistive technology must read the same text, or its offsets would not match those of the
    // marks.
    QCOMPARE(reader->textInterface()->text(0, reader->textInterface()->characterCount()), document.text);

    for (std::size_t i = 0; i < document.marks.size(); ++i) {
      const TextMark& mark = document.marks[i];
      const QByteArray name = document.values[qsizetype(i)].toUtf8();
      // The fixture is checked against itself first, so a wrong offset in it is not taken for a
      // fault of the view.
      QVERIFY2(document.text.sliced(mark.start, mark.end - mark.start) == document.values[qsizetype(i)],
               name.constData());
      const std::vector<QRectF> boxes = shown.view.boxesOf(mark.start, mark.end);
      QVERIFY2(!boxes.empty(), name.constData());
      // A mark can have more than one box, for instance when it wraps; the middle of the first
      // serves for both the hit test and the tap.
      const QPointF middle = boxes.front().center();
      const qsizetype hit = *shown.view.offsetAt(middle, QTextLine::CursorOnCharacter);
      QVERIFY2(mark.start <= hit && hit < mark.end, name.constData());

      // New spies for each mark, since the view is shared by the whole loop and the counts have to
      // start at zero.
      QSignalSpy waiting(&shown.view, &OriginalText::waitingMarkTapped);
      QSignalSpy protectedMark(&shown.view, &OriginalText::protectedMarkTapped);
      tapAt(shown.view.viewport(), middle);
      QSignalSpy& heard = mark.suggested() ? waiting : protectedMark;
      // The number in the signal is the mark's place in the list handed to the view, so it has to
      // equal the loop's index.
      QVERIFY2(heard.size() == 1 && heard.front().at(0).toInt() == int(i), name.constData());
    }
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::OriginalTextTest)
#include "original_text_test.moc"
