// The why sheet over explanations the real core gave: a place protected by
// hand, one a rule of the scanner protected, one protected in two places, a
// value the vault learned for every profile or for one, and a taught rule;
// the forget sheet over it, confirmed, refused, and forgetting that leaves
// another record still recognising the value; the other spellings folded;
// the column offer; and the sheet the workspace opens for a marked word.
#include "screens/review/why_sheet.h"

#include "controls_support.h"
#include "recorded_painting.h"
#include "core/messages.h"
#include "core/sentences.h"
#include "core/session_state/workbench.h"
#include "screens/review/forget_sheets.h"
#include "support/real_core.h"
#include "support/sentences.h"
#include "widgets/bits/q_button.h"
#include "widgets/overlay/overlay.h"
#include "widgets/theme/q_theme.h"

#include "bridge/api.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <QScopeGuard>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {
namespace {

// Three set-ups of the first table test and the forgetting test create a vault with this phrase;
// the other tests here run without creating one.
const QString kPassphrase = u"a passphrase of some length"_s;

// Takes the first occurrence, in QString's UTF-16 units, the end exclusive: "Kurt" in "Brief an
// Kurt Lindner." gives Span(9, 13). The part must occur in the text, because indexOf answers -1
// otherwise and the cast turns that into a huge start.
Span spanOf(const QString& text, const QString& part) {
  const auto start = static_cast<quint32>(text.indexOf(part));
  return Span(start, start + static_cast<quint32>(part.size()));
}

// Matches the whole text exactly and passes over labels hidden below the root, so a null answer
// also means "there, but folded away". The root itself need not be on screen for isVisibleTo to
// hold.
QLabel* labelSaying(const QWidget& root, const QString& text) {
  for (QLabel* label : root.findChildren<QLabel*>()) {
    if (label->isVisibleTo(&root) && label->text() == text) return label;
  }
  return nullptr;
}

// Collects the object names that start with "why.", whether or not the button is visible. The
// forget sheet's "forget-confirm" and "cancel" would not be counted.
QStringList actionKeys(const QWidget& card) {
  QStringList keys;
  for (const QButton* button : card.findChildren<QButton*>()) {
    if (button->objectName().startsWith(u"why."_s)) keys << button->objectName();
  }
  // Sorted so that a comparison does not depend on the order of the buttons in the layout;
  // expected lists must therefore be written in alphabetical order.
  keys.sort();
  return keys;
}

// Built without asking the core, so no record in a vault stands behind its numbers; a test that
// needs the core to forget something has to start from a real explanation. With taughtOn left at 0
// the sheet has no date to show.
Explanation madeByHand(QList<QString> otherSpellings = {}, std::uint64_t taughtOn = 0) {
  return Explanation(u"You taught Quillet this value"_s, {}, Kind::person, Scope::always, u"Everywhere"_s, true,
                     u"[PERSON_1]"_s, taughtOn, 4242u, 4242u, std::move(otherSpellings), 1, TaughtReach::everywhere);
}

// A coroutine copies its parameters into its own frame, so passing pointers here keeps it
// independent of the lambda that called it. What `done` points to must still live when the body
// runs.
Task<> noteIt(QObject* context, bool* done) {
  Q_UNUSED(context);
  *done = true;
  co_return;
}

// Forgets as the core does, then says another record still knows it.
class StillKnown : public ForwardingBridgeApi {
 public:
  using ForwardingBridgeApi::ForwardingBridgeApi;
  // The real core does the forgetting first, so the value is truly gone from the vault; the answer
  // alone is changed on its way back to the sheet.
  Pending<CallResult<ForgetPlan>> qCoreApiForgetValue(quint32 identity, quint32 value, bool everywhere) const override {
    // The callback holds a copy of this Pending, and completing that copy is what answers the
    // caller, who got the other one before the core had replied.
    Pending<CallResult<ForgetPlan>> answer;
    ForwardingBridgeApi::qCoreApiForgetValue(identity, value, everywhere)
        .then(QCoreApplication::instance(), [answer](const CallResult<ForgetPlan>& forgotten) {
          // A refusal goes through as it came, since there is no plan to rebuild.
          if (!forgotten) return answer.complete(forgotten);
          const ForgetPlan& p = *forgotten;
          // The plan is rebuilt field by field with the last one replaced; this name is the one
          // the forgetting test expects to read in the sheet's trouble line.
          answer.complete(ForgetPlan(p.name(), p.values(), p.spellings(), p.emptyIdentities(), p.places(),
                                     p.unchanged(), {u"Kanzlei Weber"_s}));
        });
    return answer;
  }
};

}  // namespace

// Each test opens sheets over window_ and finds them again as the topmost overlay there.
// Explanations come either from the real core, after a document was opened and protected, or from
// madeByHand when only the sheet's own behaviour matters.
class WhySheetTest : public testing::RealCoreTestCase {
  Q_OBJECT

  std::unique_ptr<QWidget> window_;

  // Opens a German session and imports the text as a plain text document, which also scans it. The
  // result of a wait has two layers, both checked before ** unwraps them, and a failure in either
  // step gives none.
  std::optional<quint32> openedWith(const QString& text) {
    const auto session = testing::awaited(api::openSession(std::nullopt, u"de"_s));
    if (!session || !*session) return std::nullopt;
    const auto imported =
        testing::awaited(api::importDocument(**session, u"letter.txt"_s, text.toUtf8(), DocumentKind::txt));
    if (!imported || !*imported) return std::nullopt;
    return **session;
  }

  // A value the vault knows as a person, for every profile or the one
  // given; its entity, or none when a step failed.
  static std::optional<quint32> aTaughtValue(const QString& text, const std::optional<QString>& profile) {
    // The entity comes first because the value is stored under its number. The entity's number is
    // returned, not the value's, so that a test can ask afterwards whether the entity still
    // exists.
    const auto entity = testing::awaited(api::createEntity(EntityKind::person, text, profile));
    if (!entity || !*entity) return std::nullopt;
    const auto value = testing::awaited(api::setValue(**entity, std::nullopt, Kind::person, text, Policy::always));
    if (!value || !*value) return std::nullopt;
    return **entity;
  }

  // Opens the sheet and returns it, or null when no overlay opened or its card is another kind of
  // sheet. The span is the same whatever the words are, so this suits tests that do not press a
  // button taking protection away at a place.
  WhySheet* shown(const Explanation& explanation, const QString& words, WhyActions actions = {},
                  std::optional<ColumnOffer> offer = std::nullopt) {
    auto closed = showWhy(window_.get(), sentences::current(), explanation, words, Span(0, 1), actions, offer);
    // The task is let go when this returns, yet the sheet stays open: the callers go on pressing
    // its buttons.
    Q_UNUSED(closed);
    Overlay* overlay = Overlay::topmostIn(window_.get());
    return overlay ? qobject_cast<WhySheet*>(overlay->card()) : nullptr;
  }

 private slots:
  // Qt Test calls this slot before each test and each data row. It hides the base's init, so the
  // base must be called by hand, and first, for the core to be ready before a window exists.
  void init() {
    RealCoreTestCase::init();
    window_ = std::make_unique<QWidget>();
    window_->resize(1000, 800);
    window_->show();
  }
  // The reverse of init: the window goes first, with any sheet a failed test left open, while the
  // core is still there.
  void cleanup() {
    window_.reset();
    RealCoreTestCase::cleanup();
  }

  // The setUp word picks the branches the test below takes. The actions are in the sorted order
  // actionKeys gives, and a row without a nothing-learned sentence expects that label to be
  // missing.
  void whatTheSheetOffersForRealExplanations_data() {
    QTest::addColumn<QString>("setUp");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("nothingLearned");
    QTest::addColumn<bool>("ruleNote");
    const AppLocalizations& l = sentences::current();
    const QStringList plain{u"why.close"_s, u"why.remove.here"_s};
    QTest::newRow("protected by hand") << u"hand"_s << plain << l.nothingWasLearnedYouProtectedIt() << false;
    QTest::newRow("a rule of the scanner") << u"scanner"_s << plain << l.nothingWasLearnedARuleSawIt() << false;
    QTest::newRow("two places") << u"two places"_s
                                << QStringList{u"why.close"_s, u"why.remove.here"_s, u"why.remove.session"_s}
                                << l.nothingWasLearnedYouProtectedIt() << false;
    QTest::newRow("taught for every profile")
        << u"everywhere"_s << QStringList{u"why.close"_s, u"why.forget.everywhere"_s, u"why.remove.here"_s}
        << QString() << false;
    // A value taught for one profile can be forgotten there or everywhere, so this row has one
    // action more than the one above.
    QTest::newRow("taught for this profile")
        << u"profile"_s
        << QStringList{u"why.close"_s, u"why.forget.everywhere"_s, u"why.forget.profile"_s, u"why.remove.here"_s}
        << QString() << false;
    // The actions are the plain two even though a rule can be forgotten: that offer is not a
    // button named "why.", and the test finds it by its text.
    QTest::newRow("a taught rule") << u"rule"_s << plain << QString() << true;
  }

  // The order of the steps matters: the vault and the rule come before the document is opened, the
  // profile and the taught value after it, and the explanation last, once the place is protected.
  void whatTheSheetOffersForRealExplanations() {
    QFETCH(QString, setUp);
    QFETCH(QStringList, actions);
    QFETCH(QString, nothingLearned);
    QFETCH(bool, ruleNote);
    const AppLocalizations& l = sentences::current();
    QString text = u"Brief an Kurt Lindner.\nIBAN DE89 3704 0044 0532 0130 00\n"_s;
    QString word = u"Kurt"_s;
    std::optional<QString> profile;
    // These three store something in the vault; the other cases do without one.
    if (setUp == u"everywhere"_s || setUp == u"profile"_s || setUp == u"rule"_s) {
      AWAIT_VALUE(created, api::vaultCreateWithPassphrase(kPassphrase));
      Q_UNUSED(created);
    }
    // The whole IBAN is asked about, because the span must be the place the scanner protected.
    if (setUp == u"scanner"_s) word = u"DE89 3704 0044 0532 0130 00"_s;
    if (setUp == u"two places"_s) text = u"Kurt schreibt an Kurt.\n"_s;
    if (setUp == u"everywhere"_s || setUp == u"profile"_s) {
      word = u"Greta Lindqvist"_s;
      text = u"Brief an Greta Lindqvist.\n"_s;
    }
    // Taught before the import, since this case asks for no scan of its own and relies on the one
    // the import makes.
    if (setUp == u"rule"_s) {
      AWAIT_VALUE(rule, api::teachLabelRule(u"Konto"_s, Kind::account, std::nullopt));
      Q_UNUSED(rule);
      text = u"Konto 4711 0815 99\n"_s;
      word = u"4711 0815 99"_s;
    }
    const std::optional<quint32> session = openedWith(text);
    QVERIFY(session);
    // The session has to be open already, as both calls take it. After the switch, the profile's
    // number is handed to aTaughtValue so that the value belongs to it alone.
    if (setUp == u"profile"_s) {
      AWAIT_VALUE(made, api::createProfile(u"Arbeit"_s, *session));
      profile = made;
      AWAIT_VALUE(switched, api::switchProfile(*session, profile));
      Q_UNUSED(switched);
    }
    // The import's scan ran before the vault knew this value, so a second scan is needed for the
    // word to be protected.
    if (setUp == u"everywhere"_s || setUp == u"profile"_s) {
      QVERIFY(aTaughtValue(word, profile));
      AWAIT_VALUE(scanned, api::scan(*session));
      Q_UNUSED(scanned);
    }
    // For "Kurt schreibt an Kurt." the span is the first name, Span(0, 4); the sheet must still
    // count both places.
    if (setUp == u"hand"_s || setUp == u"two places"_s) {
      AWAIT_VALUE(done, api::protect(*session, spanOf(text, word), Scope::conversation, Kind::person));
      Q_UNUSED(done);
    }
    AWAIT_VALUE(explanation, api::explain(*session, spanOf(text, word)));

    WhySheet* sheet = shown(explanation, word);
    QVERIFY(sheet);
    QCOMPARE(actionKeys(*sheet), actions);
    auto* nothing = sheet->findChild<QLabel*>(u"why.nothing-learned"_s);
    QCOMPARE(nothing ? nothing->text() : QString(), nothingLearned);
    QCOMPARE(why_sheet::isARule(explanation), ruleNote);
    QCOMPARE(labelSaying(*sheet, l.forgetThisRule()) != nullptr, ruleNote);
    if (setUp == u"two places"_s) {
      // Checked twice: the button's own label, then a label that is really visible with the same
      // words.
      QCOMPARE(sheet->findChild<QButton*>(u"why.remove.session"_s)->label(), l.removeItInThisSession(2));
      QVERIFY(labelSaying(*sheet, l.removeItInThisSession(2)));
    }
    // The table cannot know the date, so the core's answer decides whether the row is expected:
    // any time above 0 shows it.
    QCOMPARE(labelSaying(*sheet, l.taughtOnRow()) != nullptr, explanation.taughtOn() > 0);
    QCOMPARE(quillet::testing::controlsBreakingTheRule(*window_), QStringList());
  }

  void theRowsAndTheFold() {
    const AppLocalizations& l = sentences::current();
    // Two spellings give the count of 2 in the fold's name, and a time other than 0 brings out the
    // date row.
    WhySheet* sheet = shown(madeByHand({u"G. Lindqvist"_s, u"Greta L."_s}, 1'700'000'000), u"Greta Lindqvist"_s);
    QVERIFY(sheet);
    QVERIFY(labelSaying(*sheet, l.taughtOnRow()));
    QVERIFY(labelSaying(*sheet, u"[PERSON_1]"_s));
    QVERIFY(labelSaying(*sheet, l.sourceYou()));
    QVERIFY(!sheet->spellingsUnfolded());
    QWidget* fold = sheet->findChild<QWidget*>(u"why.spellings"_s);
    QVERIFY(fold);
    QCOMPARE(fold->accessibleName(), l.otherSpellingsCount(2));
    // Hidden labels are not found, so null here means the spellings are folded; the click unfolds
    // them and a second click folds them again.
    QVERIFY(!labelSaying(*sheet, u"Greta L."_s));
    QTest::mouseClick(fold, Qt::LeftButton);
    QVERIFY(sheet->spellingsUnfolded());
    QVERIFY(labelSaying(*sheet, u"G. Lindqvist"_s));
    QVERIFY(labelSaying(*sheet, u"Greta L."_s));
    QTest::mouseClick(fold, Qt::LeftButton);
    QVERIFY(!labelSaying(*sheet, u"Greta L."_s));
  }

  void theColumnOffer_data() {
    QTest::addColumn<quint32>("lines");
    QTest::addColumn<QString>("label");
    QTest::newRow("one line") << 1u << u"Protect this column in the line held"_s;
    QTest::newRow("three lines") << 3u << u"Protect this column in the 3 held lines"_s;
  }

  void theColumnOffer() {
    QFETCH(quint32, lines);
    QFETCH(QString, label);
    bool acted = false;
    QObject context;
    // The lambda refers to the two locals above, which therefore have to be declared before the
    // offer and live as long as it may be called.
    ColumnOffer offer{lines, [&] { return noteIt(&context, &acted); }};
    WhySheet* sheet = shown(madeByHand(), u"Greta"_s, {}, offer);
    QVERIFY(sheet);
    auto* act = sheet->findChild<QButton*>(u"why.column.act"_s);
    QCOMPARE(act->label(), label);
    act->click();
    // The action has run by the time click returns, while the sheet's closing may take some turns
    // of the event loop and is waited for.
    QVERIFY(acted);
    QTRY_VERIFY(!Overlay::topmostIn(window_.get()));
  }

  void forgetting_data() {
    QTest::addColumn<bool>("stillKnown");
    QTest::newRow("forgotten everywhere") << false;
    QTest::newRow("another record still knows it") << true;
  }

  // The forget sheet opens over the why sheet with what would go. Confirmed,
  // the value is forgotten in the core; the document is rescanned and both
  // sheets close, or, while another record still knows the value, that is
  // said and the why sheet stays without a rescan.
  void forgetting() {
    QFETCH(bool, stillKnown);
    AWAIT_VALUE(created, api::vaultCreateWithPassphrase(kPassphrase));
    Q_UNUSED(created);
    const QString text = u"Brief an Greta Lindqvist.\n"_s;
    const std::optional<quint32> session = openedWith(text);
    QVERIFY(session);
    const std::optional<quint32> entity = aTaughtValue(u"Greta Lindqvist"_s, std::nullopt);
    QVERIFY(entity);
    AWAIT_VALUE(scanned, api::scan(*session));
    Q_UNUSED(scanned);
    AWAIT_VALUE(explanation, api::explain(*session, spanOf(text, u"Greta Lindqvist"_s)));
    // Put in front after the value was taught and explained; of the calls that follow, it changes
    // the answer to forgetValue and passes the others on.
    if (stillKnown) core_.putInFront<StillKnown>();
    bool rescanned = false;
    QObject context;
    WhyActions actions;
    actions.rescan = [&] { return noteIt(&context, &rescanned); };
    WhySheet* sheet = shown(explanation, u"Greta Lindqvist"_s, actions);
    QVERIFY(sheet);
    Overlay* whyOverlay = Overlay::topmostIn(window_.get());
    // Empties the list of calls made while preparing, so that the comparisons below see just what
    // the sheets ask for.
    core_.forgetSent();
    sheet->findChild<QButton*>(u"why.forget.everywhere"_s)->click();
    // The sheet asks the core for the plan before it opens the second one, so the new overlay does
    // not appear within the click.
    AWAIT_VERIFY(Overlay::topmostIn(window_.get()) != whyOverlay);
    Overlay* forgetOverlay = Overlay::topmostIn(window_.get());
    QCOMPARE(forgetOverlay->card()->objectName(), u"forget-sheet"_s);
    const AppLocalizations& l = sentences::current();
    QVERIFY(labelSaying(*forgetOverlay->card(), l.forgetNamed(messages::theirOwnWord(u"Greta Lindqvist"_s))));
    QVERIFY(labelSaying(*forgetOverlay->card(), l.protectedValuesCount(1)));
    // Up to the confirmation the core has been asked what would go, and nothing has been
    // forgotten.
    QCOMPARE(core_.sent(), QStringList{u"forgetPlan"_s});
    forgetOverlay->card()->findChild<QButton*>(u"forget-confirm"_s)->click();
    if (stillKnown) {
      const QString said = l.forgottenButStillKnownBy(messages::theirOwnWord(u"Kanzlei Weber"_s));
      AWAIT_COMPARE(sheet->trouble(), std::optional<QString>(said));
      // The forget sheet has closed and the why sheet is on top again, the same overlay as before
      // and not a new one.
      QCOMPARE(Overlay::topmostIn(window_.get()), whyOverlay);
      QVERIFY(!rescanned);
      return;
    }
    AWAIT_VERIFY(!Overlay::topmostIn(window_.get()));
    QVERIFY(rescanned);
    // The rescan does not appear in this list because the test's action merely sets a flag and
    // calls no core.
    QCOMPARE(core_.sent(), (QStringList{u"forgetPlan"_s, u"forgetValue"_s}));
    // The identity held nothing else, so it went with the value.
    AWAIT_API_ERROR(gone, api::entity(*entity), ApiError_UnknownToken);
  }

  // A plan the core refuses is said in the sheet, and nothing is asked.
  void aRefusedPlanAsksNothing() {
    // The explanation names a record the core does not have, which is what makes it refuse the
    // plan.
    WhySheet* sheet = shown(madeByHand(), u"Greta"_s);
    QVERIFY(sheet);
    Overlay* whyOverlay = Overlay::topmostIn(window_.get());
    sheet->findChild<QButton*>(u"why.forget.everywhere"_s)->click();
    AWAIT_VERIFY(sheet->trouble().has_value());
    QCOMPARE(Overlay::topmostIn(window_.get()), whyOverlay);
    // The list was not emptied beforehand, so this also shows that opening the sheet by itself
    // asks the core nothing.
    QCOMPARE(core_.sent(), QStringList{u"forgetPlan"_s});
  }

  // A row names the button to press; the one without a name puts the sheet away with Escape, which
  // must count as a no.
  void thePlainForgetSheet_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("sure");
    QTest::newRow("confirmed") << u"forget-confirm"_s << true;
    QTest::newRow("cancelled") << u"cancel"_s << false;
    QTest::newRow("put away") << QString() << false;
  }

  void thePlainForgetSheet() {
    QFETCH(QString, answer);
    QFETCH(bool, sure);
    const AppLocalizations& l = sentences::current();
    // The task is kept here, unlike in shown(), because it carries the answer.
    auto asked = why_sheet::confirmForgetPlainly(window_.get(), l, l.forgetEverywhere(), u"The rule «Konto»"_s,
                                                 u"Konto"_s);
    Overlay* overlay = Overlay::topmostIn(window_.get());
    QVERIFY(overlay);
    QCOMPARE(overlay->card()->objectName(), u"forget-plain-sheet"_s);
    QVERIFY(labelSaying(*overlay->card(), u"The rule «Konto»"_s));
    QVERIFY(labelSaying(*overlay->card(), l.thisCannotBeUndone()));
    QCOMPARE(overlay->card()->findChild<QButton*>(u"forget-confirm"_s)->label(), l.forgetEverywhere());
    if (answer.isEmpty()) {
      QTest::keyClick(overlay, Qt::Key_Escape);
    } else {
      overlay->card()->findChild<QButton*>(answer)->click();
    }
    // The result may be read only once the task is done, and closing the sheet is what finishes
    // it.
    AWAIT_TASK(asked);
    QCOMPARE(asked.result(), sure);
  }

  // What the workspace calls: the sheet of the protected IBAN, and taking
  // the protection away there.
  void askingWhyThroughTheWorkbench() {
    const QString text = u"IBAN DE89 3704 0044 0532 0130 00\n"_s;
    const std::optional<quint32> session = openedWith(text);
    QVERIFY(session);
    Workbench workbench(u"de"_s, std::nullopt, *session);
    // The workbench starts without a snapshot of its own; this reads the scan the import already
    // made, so no new one is run.
    auto read = workbench.readTheScanThatArrivedWithIt();
    AWAIT_TASK(read);
    const qsizetype tokens = workbench.snapshot()->tokens().size();
    // Guards the last comparison, which expects one token fewer: from 1 to 0, for instance.
    QVERIFY(tokens > 0);
    const Span iban = spanOf(text, u"DE89 3704 0044 0532 0130 00"_s);
    auto asking = askWhy(window_.get(), sentences::current(), &workbench, iban, u"DE89 3704 0044 0532 0130 00"_s);
    // askWhy first fetches the explanation from the core, so the overlay has to be waited for,
    // where showWhy opens it at once.
    AWAIT_VERIFY(Overlay::topmostIn(window_.get()));
    auto* sheet = qobject_cast<WhySheet*>(Overlay::topmostIn(window_.get())->card());
    QVERIFY(sheet);
    sheet->findChild<QButton*>(u"why.remove.here"_s)->click();
    AWAIT_TASK(asking);
    QVERIFY(!Overlay::topmostIn(window_.get()));
    QCOMPARE(workbench.snapshot()->tokens().size(), tokens - 1);
  }

  // In an Arabic window every text of the sheet stands at its start (right)
  // edge, as in the other sheets: the title, the words, the headline and the
  // core's details, each row's label and its value right beside it (the
  // core's English too), the notes' titles and lines. Read from where the
  // texts were drawn, not from their fonts' widths.
  void inAnArabicWindowEveryTextStandsAtTheStartEdge() {
    applyTheme(*qobject_cast<QApplication*>(QCoreApplication::instance()), qTheme());
    // Runs on every way out, including the early return of a failed check, so the theme's style
    // sheet does not reach the tests that follow.
    const auto plainStyle = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    window_->setLayoutDirection(Qt::RightToLeft);
    const AppLocalizations arabic = testing::catalogueOf(u"ar"_s);
    // Filled so that the optional parts show as well: a detail, a date, a second place and a
    // profile's reach.
    const Explanation explanation(u"You taught Quillet this value"_s, {u"vault:a word you protected"_s}, Kind::person,
                                  Scope::always, u"Everywhere"_s, true, u"__Q_7F3A_PERSON_1A2B__"_s, 1'700'000'000,
                                  4242u, 4242u, {}, 2, TaughtReach::thisProfile);
    // Called directly because shown() uses the current catalogue and this needs the Arabic one.
    auto closed = showWhy(window_.get(), arabic, explanation, u"Greta Lindqvist"_s, Span(0, 1), {}, std::nullopt);
    Q_UNUSED(closed);
    Overlay* overlay = Overlay::topmostIn(window_.get());
    QVERIFY(overlay);
    auto* sheet = qobject_cast<WhySheet*>(overlay->card());
    QVERIFY(sheet);
    // Delivers the pending layout and style events, without which the labels would not yet have
    // their final sizes and places.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();

    int read = 0;
    for (QLabel* label : sheet->findChildren<QLabel*>()) {
      if (!label->isVisibleTo(sheet) || label->text().trimmed().isEmpty()) continue;
      const QString what = label->text();
      QVERIFY2(label->layoutDirection() == Qt::RightToLeft, qPrintable(what));
      // The device has the label's own size, so the recorded boxes are in the label's coordinates.
      // The empty flags in the render call leave out the window background and any children.
      quillet::testing::RecordedPainting device(label->size(), label->logicalDpiY());
      label->render(&device, QPoint(), QRegion(), {});
      // Stays at -1 when no text was drawn, which the check after the loop reports by the label's
      // words.
      qreal right = -1;
      for (const auto& drawn : device.drawn()) {
        if (!drawn.text.trimmed().isEmpty()) right = std::max(right, drawn.box.right());
      }
      QVERIFY2(right >= 0, qPrintable(what + u": nothing drawn"_s));
      // QRect::right() is the last pixel inside, hence the + 1. With contents 200 wide from 0,
      // text drawn up to 195 leaves 5 and passes; text at the left edge ending at 120 leaves 80
      // and fails.
      const qreal fromTheRight = label->contentsRect().right() + 1 - right;
      QVERIFY2(fromTheRight < 8, qPrintable(what + u": "_s + QString::number(fromTheRight) + u" px from the right"_s));
      ++read;
    }
    // Without a lower bound the loop would also pass if hardly any label had been visible.
    QVERIFY2(read >= 15, qPrintable(QString::number(read)));

    // Each value stands beside its label, on the label's left.
    const std::pair<QString, QString> rows[] = {
        {arabic.whereItApplies(), u"Everywhere"_s},
        {arabic.decidedBy(), arabic.sourceYou()},
        {arabic.tokenRow(), explanation.token()},
    };
    for (const auto& [name, value] : rows) {
      const QLabel* label = labelSaying(*sheet, name);
      const QLabel* shown = labelSaying(*sheet, value);
      QVERIFY2(label && shown, qPrintable(name));
      // The two labels may have different parents, so both boxes are put in the sheet's
      // coordinates before they are compared.
      const QRect labelBox(label->mapTo(sheet, QPoint(0, 0)), label->size());
      const QRect valueBox(shown->mapTo(sheet, QPoint(0, 0)), shown->size());
      // From right to left the value comes second, so it must end before the label begins, by at
      // most 20 pixels: a label starting at 300 and a value ending at 288 leave 12. A value pushed
      // to the far edge fails.
      QVERIFY2(valueBox.right() < labelBox.left() && labelBox.left() - valueBox.right() <= 20, qPrintable(name));
    }
  }
};

}  // namespace quillet::app

// The macro's main makes a QApplication, on which the cast in the Arabic test relies. The moc file
// is included after it because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(quillet::app::WhySheetTest)
#include "why_sheet_test.moc"
