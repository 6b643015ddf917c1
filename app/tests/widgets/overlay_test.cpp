// Dialogs inside the window: what answers them and what does not, the
// keyboard kept inside the topmost one and given straight back as it
// closes, dialogs over dialogs, the trouble strip of a failed call, and a
// coroutine that awaits the answer.
#include "widgets/overlay/ask.h"
#include "widgets/overlay/confirm.h"
#include "widgets/overlay/dialog_card.h"
#include "widgets/overlay/overlay.h"

#include "bridge/task.h"
#include "controls_support.h"
#include "widgets/bits/q_button.h"
#include "widgets/bits/trouble.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

namespace {

// A window with a control of its own, which has focus before any dialog.
struct Window {
  // The two controls are plain pointers, but the layout built in the constructor makes them
  // children of this widget, so they are deleted with it and must not be used after it.
  QWidget widget;
  QButton* below = new QButton(u"below"_s, u"Below"_s);
  QLineEdit* belowField = new QLineEdit();

  explicit Window(Qt::LayoutDirection direction = Qt::LeftToRight) {
    widget.setLayoutDirection(direction);
    auto* column = new QVBoxLayout(&widget);
    column->addWidget(below);
    belowField->setObjectName(u"below-field"_s);
    column->addWidget(belowField);
    widget.resize(1000, 700);
  }

  // Needed before any check of focus: until the window is active, setFocus() is only remembered
  // and QApplication::focusWidget() does not report the control. False means the wait ran out.
  bool shown() {
    widget.show();
    return QTest::qWaitForWindowActive(&widget);
  }
};

Confirmation copyRestored() {
  Confirmation asked;
  asked.key = u"copy-restored"_s;
  asked.title = u"Copy restored text?"_s;
  asked.text = u"This will place the real protected values on your system clipboard."_s;
  asked.yesKey = u"copy-restored-yes"_s;
  asked.yesLabel = u"Copy Restored"_s;
  return asked;
}

// The answer has three outcomes: true for yes, false for the Cancel button, and nullopt when the
// dialog goes away without either.
Pending<std::optional<bool>> confirmOver(QWidget* over) {
  return confirm(over, testing::catalogueOf(u"en"_s), copyRestored());
}

// A form: a field, "Cancel" and "Save"; Save answers with the field's text,
// and Enter presses it when `enterSaves`.
Pending<std::optional<QString>> askForAName(QWidget* over, bool enterSaves) {
  // The builder runs before ask() returns, since callers look up the card straight after. That is
  // why `enterSaves` may be captured by reference here.
  return ask<QString>(over, [&](Answering<QString> answering) {
    auto* card = new DialogCard(testing::catalogueOf(u"en"_s), u"name-form"_s, u"What is it called?"_s);
    auto* field = new QLineEdit();
    field->setObjectName(u"name-field"_s);
    field->setAccessibleName(u"Name"_s);
    card->body()->addWidget(field);
    auto* cancel = card->addAction(new QButton(u"not-now"_s, u"Not now"_s));
    auto* save = card->addAction(new QButton(u"save"_s, u"Save"_s));
    if (enterSaves) card->setEnterPresses(save);
    // The clicks come after the builder has returned, so `answering` is captured by value. With
    // the card as context object, the connection ends when the card is deleted.
    QObject::connect(cancel, &QAbstractButton::clicked, card, [answering] { answering.dismiss(); });
    QObject::connect(save, &QAbstractButton::clicked, card, [answering, field] { answering.give(field->text()); });
    return card;
  });
}

// Null when no widget of the application has focus, so callers that dereference it rely on a
// dialog or a control holding the keyboard.
QWidget* focused() { return QApplication::focusWidget(); }

// Looks a control up by its object name, which is what a button's key serves as. Null if the card
// has no control of that type and name.
template <class T>
T* control(const Overlay* overlay, const QString& key) {
  return overlay->card()->findChild<T*>(key);
}

// Presses Tab (or Shift+Tab) and gives the key of the control that has focus after.
QString tab(bool forward = true) {
  // Shift+Tab reaches a widget as Key_Backtab with Shift held, not as Key_Tab. The key goes to
  // whatever has focus now, so something must have it.
  QTest::keyClick(focused(), forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier);
  return focused() ? focused()->objectName() : QString();
}

class Asker : public QObject {
 public:
  // The outer optional tells whether the coroutine got past its await; the inner one is the answer
  // itself. A dismissed dialog would leave an engaged outer value holding nullopt, unlike the
  // empty state before.
  std::optional<std::optional<bool>> heard;

  Task<> askOnce(QWidget* over) {
    // The coroutine is suspended here while the dialog is open and writes to `heard` on resuming,
    // so the Asker must outlive the task.
    const std::optional<bool> answer = co_await confirmOver(over);
    heard = answer;
  }
};

}  // namespace

class OverlayTest : public QObject {
  Q_OBJECT

 private slots:
  // Nothing here waits: the answer, the closing and the return of focus must all have happened by
  // the time the key press returns.
  void escapeAnswersNothing() {
    Window window;
    QVERIFY(window.shown());
    // Gives focus a known place before the dialog opens, so that the last check can tell it came
    // back there.
    window.below->setFocus();
    const Pending<std::optional<bool>> answer = confirmOver(&window.widget);
    Overlay* overlay = Overlay::topmostIn(&window.widget);
    QVERIFY(overlay);
    QCOMPARE(focused()->objectName(), u"cancel"_s);  // the first control in reading order
    QTest::keyClick(focused(), Qt::Key_Escape);
    QVERIFY(answer.isDone());
    QCOMPARE(answer.value(), std::nullopt);
    QVERIFY(!Overlay::topmostIn(&window.widget));
    QCOMPARE(focused(), window.below);
  }

  void aClickOnTheBarrierAnswersNothing() {
    Window window;
    QVERIFY(window.shown());
    const Pending<std::optional<bool>> answer = confirmOver(&window.widget);
    Overlay* overlay = Overlay::topmostIn(&window.widget);
    // Only the height is used: the first click lands 4 pixels in from the card's left edge,
    // halfway down, in the card's own coordinates.
    const QRect card = overlay->card()->geometry();
    // On the card but on none of its controls: nothing happens.
    QTest::mouseClick(overlay->card(), Qt::LeftButton, {}, QPoint(4, card.height() / 2));
    QVERIFY(!answer.isDone());
    // This click goes to the overlay itself, 5 pixels in from its corner, well away from the
    // centred card.
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(answer.isDone());
    QCOMPARE(answer.value(), std::nullopt);
  }

  void theTwoButtonsAnswerNoAndYes() {
    for (const bool yes : {false, true}) {
      Window window;
      QVERIFY(window.shown());
      const Pending<std::optional<bool>> answer = confirmOver(&window.widget);
      Overlay* overlay = Overlay::topmostIn(&window.widget);
      QCOMPARE(testing::controlsBreakingTheRule(*overlay->card()), QStringList());
      auto* cancel = control<QButton>(overlay, u"cancel"_s);
      auto* primary = control<QButton>(overlay, u"copy-restored-yes"_s);
      QCOMPARE(cancel->label(), u"Cancel"_s);
      QVERIFY(primary->isFilled());
      // Cancel gives false and not nullopt, so a spoken "no" stays distinct from a dialog
      // dismissed by Escape or the barrier.
      QTest::mouseClick(yes ? primary : cancel, Qt::LeftButton, {}, (yes ? primary : cancel)->rect().center());
      QVERIFY(answer.isDone());
      QCOMPARE(answer.value(), std::optional<bool>(yes));
      // The overlay is still read after it has closed, so closing must not delete it on the spot.
      QVERIFY(!overlay->isOpen());
    }
  }

  void tabGoesRoundTheDialogInReadingOrder() {
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
      Window window(direction);
      QVERIFY(window.shown());
      const auto answer = askForAName(&window.widget, false);
      Overlay* overlay = Overlay::topmostIn(&window.widget);
      QCOMPARE(focused()->objectName(), u"name-field"_s);
      QStringList forward;
      // Three controls take focus, so seven steps from the name field make two full rounds and one
      // step more, ending on "not-now". The four steps back then start from there.
      for (int i = 0; i < 7; ++i) forward << tab();
      QCOMPARE(forward, (QStringList{u"not-now"_s, u"save"_s, u"name-field"_s, u"not-now"_s, u"save"_s,
                                     u"name-field"_s, u"not-now"_s}));
      QStringList backward;
      for (int i = 0; i < 4; ++i) backward << tab(false);
      QCOMPARE(backward, (QStringList{u"name-field"_s, u"save"_s, u"not-now"_s, u"name-field"_s}));
      // The same order reads from the right in Arabic.
      const int notNow = control<QButton>(overlay, u"not-now"_s)->x();
      const int save = control<QButton>(overlay, u"save"_s)->x();
      // Tab order is the same in both directions and only the placing is mirrored. x() counts from
      // the parent's left edge, so the comparison needs both buttons to share a parent.
      QVERIFY(direction == Qt::LeftToRight ? notNow < save : notNow > save);
    }
  }

  void aCardMayNameWhereTheKeyboardStarts() {
    Window window;
    QVERIFY(window.shown());
    // Filled in by the builder, which has run by the time ask() returns.
    QLineEdit* second = nullptr;
    const auto answer = ask<bool>(&window.widget, [&](Answering<bool>) {
      auto* card = new DialogCard(testing::catalogueOf(u"en"_s), u"two-fields"_s, u"Change the passphrase"_s);
      card->body()->addWidget(new QLineEdit());
      second = new QLineEdit();
      card->body()->addWidget(second);
      // The card is not on screen yet, so this only marks the field as the card's choice. Opening
      // the dialog must respect that mark instead of going to the first field.
      second->setFocus();
      return card;
    });
    QCOMPARE(focused(), second);
  }

  void focusThatStraysIsBroughtBack() {
    Window window;
    QVERIFY(window.shown());
    const auto answer = confirmOver(&window.widget);
    // Moves off the first control on purpose: focus must later return to the control that last had
    // it, not merely to the start of the dialog.
    QTest::keyClick(focused(), Qt::Key_Tab);
    QCOMPARE(focused()->objectName(), u"copy-restored-yes"_s);
    // Stands for code behind the dialog that takes the keyboard while it is open. The very next
    // check expects it back, without waiting.
    window.belowField->setFocus();
    QCOMPARE(focused()->objectName(), u"copy-restored-yes"_s);
  }

  // Closing gives the keys straight back to where they were: on their way
  // out they never pass through the dialog's own controls, which a screen
  // reader would name as they go.
  void theKeysLeaveTheDialogStraightAway() {
    struct Case {
      const char* name;
      // When true, the opener is deleted while the dialog is open, so there is nowhere to return
      // the keyboard to.
      bool openerGoes;
    };
    for (const Case& c : {Case{"back to its opener", false}, Case{"its opener gone meanwhile", true}}) {
      Window window;
      QVERIFY2(window.shown(), c.name);
      // A QPointer because one of the cases deletes the button; it then reads as null instead of
      // dangling.
      QPointer<QButton> opener = new QButton(u"opener"_s, u"Opener"_s);
      window.widget.layout()->addWidget(opener);
      // A widget added to a window already on screen is not visible at once, and a hidden one
      // cannot take the keyboard.
      opener->show();
      opener->setFocus();
      QVERIFY2(focused() == opener, c.name);
      const auto answer = askForAName(&window.widget, false);
      Overlay* overlay = Overlay::topmostIn(&window.widget);
      // Closing may delete the card, so the watcher and the last check test this pointer before
      // using it.
      const QPointer<QWidget> card = overlay->card();
      auto* save = control<QButton>(overlay, u"save"_s);
      save->setFocus();
      if (c.openerGoes) delete opener.data();

      QStringList through;
      // Connected only after focus is on Save, so that the setup is not recorded. A moment with no
      // focus at all is allowed. Any stop inside the card is noted, and while the opener lives, so
      // is any stop other than the opener.
      const QMetaObject::Connection watch =
          QObject::connect(qApp, &QApplication::focusChanged, [&](QWidget*, QWidget* now) {
            if (!now) return;
            if (card && card->isAncestorOf(now)) through << now->objectName();
            if (!c.openerGoes && now != opener) through << now->objectName();
          });
      QTest::keyClick(save, Qt::Key_Space);
      // The lambda refers to locals of this round and has no context object to end it, so it must
      // be cut off before they go and before the window's teardown moves focus again.
      QObject::disconnect(watch);
      QVERIFY2(answer.isDone(), c.name);
      QVERIFY2(through.isEmpty(), qPrintable(u"%1: %2"_s.arg(QString::fromLatin1(c.name), through.join(u", "_s))));
      // Without an opener the keyboard may end up anywhere outside the card, or nowhere:
      // isAncestorOf() is false for null.
      QVERIFY2(c.openerGoes ? !(card && card->isAncestorOf(focused())) : focused() == opener, c.name);
    }
  }

  void theWindowsShortcutsWait() {
    Window window;
    // A QShortcut answers by default throughout its window. The dialog lives inside that same
    // window, so the overlay has to hold the shortcut back itself.
    auto* shortcut = new QShortcut(QKeySequence(u"Ctrl+K"_s), &window.widget);
    QSignalSpy activated(shortcut, &QShortcut::activated);
    QVERIFY(window.shown());
    window.below->setFocus();
    const auto answer = confirmOver(&window.widget);
    QTest::keyClick(focused(), Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(activated.count(), 0);
    QTest::keyClick(focused(), Qt::Key_Escape);
    QTest::keyClick(focused(), Qt::Key_K, Qt::ControlModifier);
    // The same keys work once the dialog is gone, which shows that the zero above came from the
    // dialog and not from a dead shortcut.
    QCOMPARE(activated.count(), 1);
  }

  void aDialogOverADialog() {
    Window window;
    QVERIFY(window.shown());
    const auto first = confirmOver(&window.widget);
    Overlay* lower = Overlay::topmostIn(&window.widget);
    QTest::keyClick(focused(), Qt::Key_Tab);
    auto* openedFrom = focused();
    // Opened over a button within the lower dialog, not over the window, yet the new overlay is
    // still found as the window's topmost.
    const auto second = askForAName(openedFrom, false);
    Overlay* upper = Overlay::topmostIn(&window.widget);
    QVERIFY(upper != lower);
    QVERIFY(lower->isOpen());
    // Five steps are more than one round of the form's three controls, so a leak into the lower
    // dialog at either end would show.
    for (int i = 0; i < 5; ++i) {
      tab();
      QVERIFY(upper->isAncestorOf(focused()));
    }
    QTest::keyClick(focused(), Qt::Key_Escape);
    QVERIFY(second.isDone());
    QVERIFY(!first.isDone());
    QCOMPARE(Overlay::topmostIn(&window.widget), lower);
    // The keyboard returns to the lower dialog's button, and the next Escape therefore closes that
    // dialog.
    QCOMPARE(focused(), openedFrom);
    QTest::keyClick(focused(), Qt::Key_Escape);
    QVERIFY(first.isDone());
    QVERIFY(!Overlay::topmostIn(&window.widget));
  }

  void enterTakesThePrimaryOnlyWhereItIsSaid() {
    for (const bool enterSaves : {false, true}) {
      Window window;
      QVERIFY(window.shown());
      const auto answer = askForAName(&window.widget, enterSaves);
      // Typing relies on the name field having focus as the form opens.
      QTest::keyClicks(focused(), u"Brief"_s);
      QTest::keyClick(focused(), Qt::Key_Return);
      // With `enterSaves` false, Enter in the field must leave the dialog open and unanswered.
      QCOMPARE(answer.isDone(), enterSaves);
      if (enterSaves) QCOMPARE(answer.value(), std::optional<QString>(u"Brief"_s));
    }
  }

  void aFailedCallShowsItsTroubleAndTheDialogStays() {
    Window window;
    QVERIFY(window.shown());
    DialogCard* card = nullptr;
    const auto answer = ask<bool>(&window.widget, [&](Answering<bool>) {
      card = new DialogCard(testing::catalogueOf(u"en"_s), u"forget-sheet"_s, u"Forget «Müller»?"_s);
      auto* forget = card->addAction(new QButton(u"forget"_s, u"Forget everywhere"_s));
      // The call fails: its sentence goes into the dialog.
      QObject::connect(forget, &QAbstractButton::clicked, card,
                       [card] { card->setTrouble(u"The vault is locked."_s); });
      return card;
    });
    QCOMPARE(card->trouble(), std::nullopt);
    const int before = card->height();
    card->findChild<QButton*>(u"forget"_s)->click();
    QVERIFY(!answer.isDone());
    QCOMPARE(card->trouble(), std::optional<QString>(u"The vault is locked."_s));
    auto* strip = card->findChild<Trouble*>();
    QVERIFY(strip->isVisible());
    QCOMPARE(strip->text(), u"The vault is locked."_s);
    // The strip shows at once, but the card grows only when the layout has been redone, so this
    // check lets events run.
    QTRY_VERIFY(card->height() > before);
    card->setTrouble(std::nullopt);
    QVERIFY(!strip->isVisible());
  }

  void theCardKeepsInsideTheWindow() {
    Window window;
    // Made small before it is shown, so that thirty lines cannot fit and the card is held to its
    // largest size.
    window.widget.resize(420, 360);
    QVERIFY(window.shown());
    const auto answer = ask<bool>(&window.widget, [&](Answering<bool>) {
      auto* card = new DialogCard(testing::catalogueOf(u"en"_s), u"long"_s, u"Why is this protected?"_s);
      for (int i = 0; i < 30; ++i) card->body()->addWidget(new QLabel(u"A line of the explanation."_s));
      return card;
    });
    Overlay* overlay = Overlay::topmostIn(&window.widget);
    QCOMPARE(overlay->geometry(), window.widget.rect());
    // A margin of 40 is kept on each side: 420 - 80 = 340 wide and 360 - 80 = 280 high.
    QCOMPARE(overlay->card()->geometry(), QRect(40, 40, 340, 280));
    // The body scrolls, from the keyboard too.
    auto* body = overlay->card()->findChild<QScrollArea*>(u"dialog-body"_s);
    QTRY_VERIFY(body->focusPolicy() & Qt::TabFocus);
    QCOMPARE(testing::controlsBreakingTheRule(*overlay->card()), QStringList());

    window.widget.resize(1000, 700);
    // In a wide window the width stops at 520 although the margins would allow 1000 - 80 = 920.
    // The height may still go up to 700 - 80 = 620.
    QTRY_COMPARE(overlay->card()->width(), 520);
    QVERIFY(overlay->card()->height() <= 620);
    QCOMPARE(overlay->card()->geometry().center(), window.widget.rect().center());
  }

  // A body shorter than a scroll area's least height takes only its own
  // height: the card keeps the room it measured for its actions.
  void aShortBodyLeavesTheActionsTheirHeight() {
    Window window;
    QVERIFY(window.shown());
    const auto answer = askForAName(&window.widget, false);
    Overlay* overlay = Overlay::topmostIn(&window.widget);
    QVERIFY(overlay != nullptr);
    // Each button is checked twice: within its direct parent, in that parent's coordinates, and
    // within the whole card after mapping. A squeezed row could pass one and fail the other.
    for (const QString& key : {u"not-now"_s, u"save"_s}) {
      auto* button = control<QButton>(overlay, key);
      const QRect inRow(button->pos(), button->size());
      QVERIFY2(button->parentWidget()->rect().contains(inRow), qPrintable(key));
      QVERIFY2(overlay->card()->rect().contains(QRect(button->mapTo(overlay->card(), QPoint()), button->size())),
               qPrintable(key));
    }
  }

  void whatTheWindowGainsGoesBeneath() {
    Window window;
    QVERIFY(window.shown());
    const auto first = confirmOver(&window.widget);
    Overlay* lower = Overlay::topmostIn(&window.widget);
    const auto second = confirmOver(lower->card());
    Overlay* upper = Overlay::topmostIn(&window.widget);
    // Created after both dialogs, so Qt first stacks it above them. The overlays have to come back
    // to the top by themselves.
    auto* panel = new QWidget(&window.widget);
    panel->setGeometry(window.widget.rect());
    panel->show();
    QTRY_COMPARE(window.widget.childAt(5, 5), upper);
    // Qt keeps child widgets in stacking order from back to front, so a lower index means further
    // beneath.
    const QObjectList children = window.widget.children();
    QVERIFY(children.indexOf(panel) < children.indexOf(lower));
    QVERIFY(children.indexOf(lower) < children.indexOf(upper));
  }

  void aWindowThatGoesAnswersNothingLater() {
    // Held by pointer so that the window can be destroyed in mid-test while `answer` lives on.
    auto window = std::make_unique<Window>();
    QVERIFY(window->shown());
    const auto answer = confirmOver(&window->widget);
    window.reset();
    // The answer must not arrive from within the window's destruction. It comes later, when the
    // next line lets the event loop run.
    QVERIFY(!answer.isDone());
    QTRY_VERIFY(answer.isDone());
    QCOMPARE(answer.value(), std::nullopt);
  }

  void aCoroutineAwaitsTheAnswer() {
    Window window;
    QVERIFY(window.shown());
    Asker asker;
    Task<> asking = asker.askOnce(&window.widget);
    // The call has already run up to its co_await, so the dialog is open and can be found below.
    QVERIFY(!asking.isDone());
    control<QButton>(Overlay::topmostIn(&window.widget), u"copy-restored-yes"_s)->click();
    // The coroutine resumes and finishes within the click itself; no event loop runs in between.
    QVERIFY(asking.isDone());
    QCOMPARE(asker.heard, std::optional<std::optional<bool>>(true));
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::OverlayTest)
#include "overlay_test.moc"
