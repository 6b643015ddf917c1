// The acts bar on the real core, over a short letter read with "de" whose
// IBAN and e-mail address are protected at once and whose names wait: the
// Protect button for each state of a selection, the known sentence under it,
// the review walk's label, what Undo and Rescan say, the panels they open,
// and which acts stay enabled while a rescan runs.
#include "screens/workspace_bands/acts_bar.h"

#include "controls_support.h"
#include "open_workbench_support.h"
#include "core/messages.h"
#include "support/real_core.h"
#include "support/sentences.h"
#include "widgets/bits/q_button.h"

#include <QLabel>
#include <QTest>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {
namespace {

// "Ostwind" stands in four places, "Friday" in three; six names wait.
const QString kLetter =
    u"Ostwind: Anna Schneider pays Ostwind by Friday.\n"
    u"IBAN DE89 3704 0044 0532 0130 00 von Peter Braun\n"
    u"anna.schneider@example.com and Ostwind, Friday, Friday\n"
    u"Ostwind greets Klaus Weber.\n"_s;

Span spanOf(const QString& text, const QString& part) {
  const auto start = static_cast<quint32>(text.indexOf(part));
  return Span(start, start + static_cast<quint32>(part.size()));
}

Span from(const QString& text, const QString& first, const QString& last) {
  return Span(spanOf(text, first).start(), spanOf(text, last).end());
}

using testing::english;

struct Bar {
  std::optional<QString> said;
  int walks = 0;
  ActsBar* bar = nullptr;
  testing::InAWindow* window = nullptr;

  QButton* button(const char* key) const { return bar->findChild<QButton*>(QString::fromLatin1(key)); }
  QWidget* known() const { return bar->findChild<QWidget*>(u"acts-known"_s); }
  QLabel* snaps() const { return bar->findChild<QLabel*>(u"acts-snaps"_s); }
};

}  // namespace

class ActsBarTest : public testing::RealCoreTestCase {
  Q_OBJECT

  std::unique_ptr<Workbench> workbench_;
  std::unique_ptr<testing::InAWindow> window_;
  Bar bar_;

  // The bar over the letter, shown; false when a step failed.
  bool shown() {
    workbench_ = testing::aWorkbenchOver(kLetter, u"de"_s);
    if (!workbench_) return false;
    bar_ = Bar{};
    bar_.bar = new ActsBar(english(), *workbench_, [this] { ++bar_.walks; },
                           [this](std::optional<QString> said) { bar_.said = said; });
    window_ = std::make_unique<testing::InAWindow>(bar_.bar, 900);
    return window_->shown();
  }

  const QString& text() const { return workbench_->snapshot()->document().text(); }

  bool selected(std::optional<Span> span) {
    auto selecting = workbench_->select(span);
    return QTest::qWaitFor([&] { return selecting.isDone(); }, testing::coreWaitMs);
  }

 private slots:
  void cleanup() {
    window_.reset();
    workbench_.reset();
    RealCoreTestCase::cleanup();
  }

  // The Protect button, the word before and the lines under the buttons, by
  // what the core says of the selection.
  void protectByTheSelection() {
    QVERIFY(shown());
    const AppLocalizations& l = english();
    struct Case {
      const char* name;
      std::optional<Span> span;
      QString label;
      bool enabled;
      std::optional<quint64> badge;
      QString hint;
      bool wordBefore;
      bool known;
      QString snaps;
    };
    const QString& t = text();
    const QList<Case> cases{
        {"no selection", std::nullopt, l.protectAct(), false, std::nullopt, l.selectTextThenProtect(), false, false, {}},
        {"known", spanOf(t, u"DE89 3704 0044 0532 0130 00"_s), l.protectAct(), false, std::nullopt,
         l.alreadyProtectedSeeBelow(), false, true, {}},
        {"cutting one item", spanOf(t, u"0130 00 von"_s), l.protectWholeItems(), true, 1, {}, false, false,
         l.selectionCutsIntoProtected()},
        {"cutting two items", from(t, u"0130 00"_s, u"example.com"_s), l.protectWholeItems(), true, 2, {}, false,
         false, l.selectionSpansProtectedItems(2)},
        {"one place", spanOf(t, u"Braun"_s), l.protectAct(), true, std::nullopt, {}, true, false, {}},
        {"three places", spanOf(t, u"Friday"_s), l.protectAct(), true, 3, {}, false, false, {}},
        {"four places", spanOf(t, u"Ostwind"_s), l.protectAct(), true, 4, {}, false, false, {}},
    };
    for (const Case& c : cases) {
      QVERIFY2(selected(c.span), c.name);
      QButton* protect = bar_.button("acts-protect");
      QVERIFY2(protect->label() == c.label, c.name);
      QVERIFY2(protect->isEnabled() == c.enabled, c.name);
      QVERIFY2(protect->badge() == c.badge, qPrintable(u"%1: badge %2"_s.arg(QString::fromLatin1(c.name)).arg(
                                                protect->badge() ? qint64(*protect->badge()) : -1)));
      QVERIFY2(protect->showsHint() == !c.hint.isEmpty(), c.name);
      if (!c.hint.isEmpty()) QVERIFY2(protect->hint() == c.hint, c.name);
      QVERIFY2(bar_.button("acts-word-before")->isVisible() == c.wordBefore, c.name);
      QVERIFY2(bar_.known()->isVisible() == c.known, c.name);
      QVERIFY2(bar_.snaps()->isVisible() == !c.snaps.isEmpty(), c.name);
      if (!c.snaps.isEmpty()) QVERIFY2(bar_.snaps()->text() == c.snaps, c.name);
      QVERIFY2(quillet::testing::controlsBreakingTheRule(window_->window).isEmpty(),
               qPrintable(quillet::testing::controlsBreakingTheRule(window_->window).join(u"; "_s)));
    }
  }

  // The known sentence names the tokens, isolated, and where they came from.
  void theKnownSentence() {
    QVERIFY(shown());
    QVERIFY(selected(spanOf(text(), u"anna.schneider@example.com"_s)));
    const SelectionView& view = *workbench_->selectionView();
    QCOMPARE(view.tokens().size(), 1);
    QVERIFY(view.source().has_value());
    auto* known = bar_.bar->findChild<Known*>();
    const QString detail = view.reason().isEmpty() ? QString() : u" · "_s + messages::asTheyWroteIt(view.reason());
    QCOMPARE(known->sentence(), english().alreadyProtectedAsFrom(testing::isolated(view.tokens().first()),
                                                                 english().sourceRule(), detail));
    QVERIFY(!known->fromTheVault());
  }

  // Review while words wait, with their number; on the walk, where it is.
  void theWalksLabel() {
    QVERIFY(shown());
    const AppLocalizations& l = english();
    QButton* review = bar_.button("acts-review");
    // One answered, five wait.
    for (const Finding& f : workbench_->suggested()) {
      if (f.span() != spanOf(text(), u"Weber"_s)) continue;
      auto answered = workbench_->answer(f.id(), FindingAnswer::protect);
      AWAIT_TASK(answered);
    }
    const auto waiting = static_cast<quint64>(workbench_->suggested().size());
    QCOMPARE(waiting, 5u);
    QVERIFY(review->isVisible());
    QCOMPARE(review->label(), l.reviewAct());
    QCOMPARE(review->badge(), waiting);
    QTest::mouseClick(review, Qt::LeftButton);
    QCOMPARE(bar_.walks, 1);

    // The walk at the second word in reading order.
    workbench_->openReview();
    const std::optional<Finding> second = std::invoke([&]() -> std::optional<Finding> {
      for (const Finding& f : workbench_->suggested())
        if (f.span() == spanOf(text(), u"Schneider"_s)) return f;
      return std::nullopt;
    });
    QVERIFY(second);
    workbench_->focusOn(second->id());
    QCOMPARE(review->label(), l.nextOfWaitingCount(2, 5));
    QVERIFY(!review->badge());

  }

  // Protect says what it did; Undo takes the four places back as one act.
  void protectThenUndo() {
    QVERIFY(shown());
    const AppLocalizations& l = english();
    QButton* undo = bar_.button("acts-undo");
    QCOMPARE(undo->isEnabled(), workbench_->snapshot()->canUndo());
    QCOMPARE(undo->hint(), l.nothingToUndoHint());
    QVERIFY(selected(spanOf(text(), u"Ostwind"_s)));
    QTest::mouseClick(bar_.button("acts-protect"), Qt::LeftButton);
    AWAIT_VERIFY(bar_.said.has_value());
    AWAIT_VERIFY(undo->isEnabled());
    QCOMPARE(workbench_->selectionView()->tokens().size(), 1);
    const QString token = workbench_->selectionView()->tokens().first();
    QCOMPARE(*bar_.said, l.protectedAsInPlaces(testing::isolated(token), 4));

    bar_.said.reset();
    QTest::mouseClick(undo, Qt::LeftButton);
    AWAIT_VERIFY(bar_.said.has_value());
    QCOMPARE(*bar_.said, l.tookBackTokensInPlaces(testing::isolated(token), 4));
    QCOMPARE(undo->isEnabled(), workbench_->snapshot()->canUndo());
  }

  // Names and Tokens open their panels and close them again.
  void thePanels() {
    QVERIFY(shown());
    QButton* tokens = bar_.button("acts-tokens");
    QVERIFY(tokens->isEnabled());
    QCOMPARE(tokens->badge(), static_cast<quint64>(workbench_->snapshot()->tokens().size()));
    QTest::mouseClick(tokens, Qt::LeftButton);
    QCOMPARE(workbench_->openPanel(), OpenPanel::tokens);
    QTest::mouseClick(tokens, Qt::LeftButton);
    QCOMPARE(workbench_->openPanel(), OpenPanel::none);
    QButton* names = bar_.button("acts-names");
    QTest::mouseClick(names, Qt::LeftButton);
    QCOMPARE(workbench_->openPanel(), OpenPanel::names);
    QTest::mouseClick(names, Qt::LeftButton);
    QCOMPARE(workbench_->openPanel(), OpenPanel::none);
  }

  // While a rescan runs only Protect, Undo and Tokens act, and Protect and
  // Undo as the selection and the snapshot say; once it ends, the bar says
  // what the scan found.
  void whileARescanRuns() {
    QVERIFY(shown());
    QVERIFY(selected(spanOf(text(), u"Braun"_s)));
    const bool canUndo = workbench_->snapshot()->canUndo();
    QTest::mouseClick(bar_.button("acts-rescan"), Qt::LeftButton);
    QVERIFY(workbench_->busy());
    struct Case {
      const char* key;
      bool enabled;
    };
    const QList<Case> matrix{{"acts-protect", true},  {"acts-undo", canUndo},     {"acts-tokens", true},
                             {"acts-rescan", false},  {"acts-names", false},    {"acts-review", false},
                             {"acts-word-before", false}};
    for (const Case& c : matrix) QVERIFY2(bar_.button(c.key)->isEnabled() == c.enabled, c.key);
    AWAIT_VERIFY(bar_.said.has_value());
    QVERIFY(!workbench_->busy());
    const WorkspaceSnapshot& s = *workbench_->snapshot();
    QCOMPARE(*bar_.said,
             english().scannedAgainReport(s.protectedAutomatically(), s.protectedByYou(), s.needYourWord(), s.normal()));
    for (const Case& c : matrix) {
      const bool enabled = QByteArray(c.key) == "acts-undo" ? s.canUndo() : true;
      QVERIFY2(bar_.button(c.key)->isEnabled() == enabled, c.key);
    }
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::ActsBarTest)
#include "acts_bar_test.moc"
