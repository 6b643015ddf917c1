// The question box on the real core: when the add button acts and what it
// reads as the text changes, the question handed to the shell with nothing
// open, a question protected by the core and said so under the box, taking
// it out, the field that is never refilled, a busy document, and what a paste
// takes.
#include "screens/workspace_bands/the_question.h"

#include "controls_support.h"
#include "open_workbench_support.h"
#include "paste_support.h"
#include "support/real_core.h"
#include "support/sentences.h"
#include "widgets/bits/q_button.h"

#include <QLabel>
#include <QTest>
#include <QTextEdit>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {
namespace {

const QString kLetter = u"The garden invoice is due on Friday.\n"_s;
// The core protects the address and the account number in it.
const QString kTwoValues = u"Write to anna.schneider@example.com about IBAN DE89 3704 0044 0532 0130 00"_s;

using testing::english;

QButton* button(const QWidget& root, const QString& key) { return root.findChild<QButton*>(key); }
QLabel* label(const QWidget& root, const QString& key) { return root.findChild<QLabel*>(key); }

}  // namespace

class TheQuestionTest : public testing::RealCoreTestCase {
  Q_OBJECT

 private slots:
  // With nothing open the box hands the trimmed text to the shell, and only
  // when there is a text and a shell to hand it to.
  void withNothingOpen() {
    struct Case {
      const char* name;
      QString typed;
      bool withTheShell;
      bool enabled;
      QString hint;
    };
    const AppLocalizations& l = english();
    const QList<Case> cases{
        {"empty", u""_s, true, false, l.aDocumentCanBeSentWithNoRequest()},
        {"blanks", u"  \n\t "_s, true, false, l.aDocumentCanBeSentWithNoRequest()},
        {"a question", u"  Who signed it?\n"_s, true, true, u""_s},
        {"no shell to hand it to", u"Who signed it?"_s, false, false, u""_s},
    };
    for (const Case& c : cases) {
      std::optional<QString> handed;
      std::function<void(QString)> onAskAlone;
      if (c.withTheShell) onAskAlone = [&handed](QString text) { handed = text; };
      auto* box = new TheQuestion(l, nullptr, onAskAlone);
      testing::InAWindow shown(box);
      QVERIFY2(shown.shown(), c.name);
      box->field()->setPlainText(c.typed);
      QButton* add = button(*box, u"workspace-question-attach"_s);
      QVERIFY2(add->isEnabled() == c.enabled, c.name);
      QVERIFY2(add->label() == l.addItToWhatWillLeave(), c.name);
      QVERIFY2(add->showsHint() == !c.hint.isEmpty() && add->hint() == c.hint, c.name);
      QVERIFY2(!button(*box, u"workspace-question-take-out"_s)->isVisible(), c.name);
      QVERIFY2(box->findChild<QLabel*>()->text() == l.whatWouldYouLikeToAskTheAi(), c.name);
      QVERIFY2(box->field()->placeholderText() == l.askAQuestionOrPasteALetter(), c.name);
      QTest::mouseClick(add, Qt::LeftButton);
      if (c.enabled) {
        QVERIFY2(handed == c.typed.trimmed(), c.name);
      } else {
        QVERIFY2(!handed, c.name);
      }
      QVERIFY2(quillet::testing::controlsBreakingTheRule(shown.window).isEmpty(),
               qPrintable(quillet::testing::controlsBreakingTheRule(shown.window).join(u"; "_s)));
    }
  }

  // Added, the question comes back protected: two values replaced, one
  // request at a time; typed back to exactly what was saved, the add is the
  // disabled "In what will leave"; taken out, the field and the lines go.
  void aQuestionProtectedAndTakenOut() {
    auto workbench = testing::aWorkbenchOver(kLetter);
    QVERIFY(workbench);
    const AppLocalizations& l = english();
    auto* box = new TheQuestion(l, workbench.get(), {});
    testing::InAWindow shown(box);
    QVERIFY(shown.shown());
    QCOMPARE(box->findChild<QLabel*>()->text(), l.whatShouldTheAiDoWithThis());
    QCOMPARE(box->field()->placeholderText(), l.reconcileSectionAgainstSection());
    QButton* add = button(*box, u"workspace-question-attach"_s);
    QButton* takeOut = button(*box, u"workspace-question-take-out"_s);
    QLabel* replaced = label(*box, u"workspace-question-protected"_s);
    QLabel* oneAtATime = label(*box, u"workspace-question-one-at-a-time"_s);
    QVERIFY(!takeOut->isVisible() && !replaced->isVisible() && !oneAtATime->isVisible());

    box->field()->setPlainText(u"  "_s + kTwoValues + u"\n"_s);
    QVERIFY(add->isEnabled());
    QTest::mouseClick(add, Qt::LeftButton);
    AWAIT_COMPARE(workbench->questionMarks().size(), 2);
    QCOMPARE(workbench->question(), kTwoValues);
    QTRY_VERIFY(replaced->isVisible());
    QCOMPARE(replaced->text(), l.yourRequestValuesReplaced(2));
    QVERIFY(oneAtATime->isVisible());
    QCOMPARE(oneAtATime->text(), l.oneRequestAtATime());
    QCOMPARE(add->label(), l.inWhatWillLeave());
    QVERIFY(!add->isEnabled());
    QVERIFY(takeOut->isVisible() && takeOut->isEnabled());

    box->field()->setPlainText(kTwoValues + u" today"_s);
    QCOMPARE(add->label(), l.addItToWhatWillLeave());
    QVERIFY(add->isEnabled());
    box->field()->setPlainText(kTwoValues + u"  "_s);
    QCOMPARE(add->label(), l.inWhatWillLeave());
    QVERIFY(!add->isEnabled());
    QVERIFY(quillet::testing::controlsBreakingTheRule(shown.window).isEmpty());

    QTest::mouseClick(takeOut, Qt::LeftButton);
    QVERIFY(box->field()->toPlainText().isEmpty());
    AWAIT_VERIFY(!replaced->isVisible());
    QVERIFY(workbench->question().isEmpty());
    QVERIFY(!oneAtATime->isVisible() && !takeOut->isVisible());
    QVERIFY(!add->isEnabled());
    QCOMPARE(add->hint(), l.aDocumentCanBeSentWithNoRequest());
  }

  // A question saved elsewhere (the chat's compose box) leaves the field as
  // the user left it; so does an add the core refuses.
  void theFieldIsNeverRefilled() {
    auto workbench = testing::aWorkbenchOver(kLetter);
    QVERIFY(workbench);
    auto* box = new TheQuestion(english(), workbench.get(), {});
    testing::InAWindow shown(box);
    QVERIFY(shown.shown());
    box->field()->setPlainText(u"Half a thought"_s);
    auto saved = workbench->setQuestion(u"Another question"_s);
    AWAIT_TASK(saved);
    QCOMPARE(box->field()->toPlainText(), u"Half a thought"_s);
    QVERIFY(button(*box, u"workspace-question-attach"_s)->isEnabled());

    // A box made now starts from what was saved.
    auto* second = new TheQuestion(english(), workbench.get(), {});
    testing::InAWindow again(second);
    QCOMPARE(second->field()->toPlainText(), u"Another question"_s);
  }

  // While the document is rescanned neither add nor take-out acts.
  void busyDisablesBoth() {
    auto workbench = testing::aWorkbenchOver(kLetter);
    QVERIFY(workbench);
    auto saved = workbench->setQuestion(u"Summarise it"_s);
    AWAIT_TASK(saved);
    auto* box = new TheQuestion(english(), workbench.get(), {});
    testing::InAWindow shown(box);
    QVERIFY(shown.shown());
    box->field()->setPlainText(u"Summarise it in French"_s);
    QButton* add = button(*box, u"workspace-question-attach"_s);
    QButton* takeOut = button(*box, u"workspace-question-take-out"_s);
    QVERIFY(add->isEnabled() && takeOut->isEnabled());
    auto rescanning = workbench->rescan();
    QVERIFY(workbench->busy());
    QVERIFY(!add->isEnabled());
    QVERIFY(!takeOut->isEnabled());
    AWAIT_TASK(rescanning);
    QVERIFY(add->isEnabled() && takeOut->isEnabled());
  }

  // A paste takes plain text where the cursor stands; a source that names
  // no format, or none at all, leaves the field as it was, and so does one
  // of HTML alone.
  void whatAPasteTakes() {
    auto* box = new TheQuestion(english(), nullptr, {});
    testing::InAWindow shown(box);
    QVERIFY(shown.shown());
    QCOMPARE(testing::pastesThatWentWrong(*box->field(), u"Who signed "_s), QStringList{});
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::TheQuestionTest)
#include "the_question_test.moc"
