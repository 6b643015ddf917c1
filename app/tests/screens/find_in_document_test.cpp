// The find box on the real core, over a note in which "Berg" stands three
// times: inside the company name "Firma Berg GmbH" that waits for the user's
// word, protected just there by hand, and in the clear. The result
// line and its counts, stepping through the places, protecting and
// un-protecting from the box, the offer Tab takes, a refused search, and a
// word with thousands of places in a long text.
#include "screens/find/find_in_document.h"

#include "core/protect_said.h"
#include "core/sentences.h"
#include "core/session_state/workbench.h"
#include "opened_document_support.h"
#include "support/real_core.h"
#include "support/what_is_cut.h"
#include "widgets/bits/fitting_scroll.h"
#include "widgets/bits/q_button.h"
#include "widgets/controls_support.h"
#include "widgets/document_text/original_text.h"

#include "bridge/api.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {
namespace {

const QString kNote = u"Die Firma Berg GmbH in Berlin.\nBerg ist ein H\u00FCgel. Am Berg wohnt niemand."_s;

QString isolated(const QString& word) { return u"\u2068"_s + word + u"\u2069"_s; }

Task<> scrolledNowhere(Span) { co_return; }

Task<> scrolledTo(OriginalText* view, Span span) {
  view->showOffset(span.start());
  co_return;
}

// What a box shows and what it said, read as a user reads it.
struct Box {
  Box(Workbench& workbench, FindInDocument::GoToSpan goToSpan = {})
      : box(sentences::current(), workbench,
            goToSpan ? std::move(goToSpan) : FindInDocument::GoToSpan([this](Span span) { return recorded(span); }),
            [this](const QString& sentence) { said << sentence; }) {
    box.resize(520, 240);
    box.show();
  }

  Task<> recorded(Span span) {
    wentTo << span;
    co_return;
  }

  QLineEdit* field() const { return box.findChild<QLineEdit*>(u"find-field"_s); }
  QButton* button(const QString& key) const { return box.findChild<QButton*>(key); }
  bool shows(const QString& key) const {
    const QWidget* widget = box.findChild<QWidget*>(key);
    return widget != nullptr && widget->isVisibleTo(&box);
  }
  QString text(const QString& key) const {
    const QLabel* label = box.findChild<QLabel*>(key);
    return label != nullptr && label->isVisibleTo(&box) ? label->text() : QString();
  }
  QStringList counts() const {
    QStringList shown;
    for (const QString& key : {u"find-count-protected"_s, u"find-count-waiting"_s, u"find-count-clear"_s}) {
      if (shows(key)) shown << text(key);
    }
    return shown;
  }
  // Types into the field as a user does, then presses Enter and waits.
  void find(const QString& word) {
    field()->clear();
    QTest::keyClicks(field(), word);
    QTest::keyClick(field(), Qt::Key_Return);
    QVERIFY(QTest::qWaitFor([&] { return !box.busy(); }, testing::coreWaitMs));
  }
  void press(const QString& key) {
    QButton* pressed = button(key);
    QVERIFY2(pressed && pressed->isVisibleTo(&box) && pressed->isEnabled(), qPrintable(key));
    QTest::mouseClick(pressed, Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return !box.busy(); }, testing::coreWaitMs));
  }

  FindInDocument box;
  QList<Span> wentTo;
  QStringList said;
};

}  // namespace

class FindInDocumentTest : public testing::RealCoreTestCase {
  Q_OBJECT
  // The note, its second "Berg" protected for that place alone.
  static std::unique_ptr<Workbench> theNote() {
    auto workbench = testing::anOpenedDocument(kNote, u"de"_s);
    if (!workbench) return nullptr;
    const auto outcome = testing::awaited(
        api::protect(workbench->session(), testing::spanOf(kNote, u"Berg"_s, 20), Scope::once, Kind::person));
    if (!outcome || !*outcome) return nullptr;
    auto read = workbench->refresh();
    if (!QTest::qWaitFor([&] { return read.isDone(); }, testing::coreWaitMs)) return nullptr;
    return workbench;
  }

 private slots:
  void initTestCase() {
    RealCoreTestCase::initTestCase();
    sentences::theSentencesAreNow(QLocale(QLocale::English));
  }

  void theResultCountsEachKindOfPlace() {
    const auto workbench = theNote();
    QVERIFY(workbench);
    Box box(*workbench);
    QVERIFY(!box.shows(u"find-result"_s));
    box.find(u"berg"_s);

    QCOMPARE(box.text(u"find-result"_s), u"«"_s + isolated(u"berg"_s) + u"» — 3 places:"_s);
    QCOMPARE(box.counts(), (QStringList{u"1 protected"_s, u"1 waiting"_s, u"1 in the clear"_s}));
    QCOMPARE(box.text(u"find-inside-waiting-words"_s),
             u"One place is inside words that still wait for your word: \u2068Firma Berg GmbH\u2069. Protect leaves those to the review."_s);
    QCOMPARE(box.button(u"find-go"_s)->label(), u"Go to it"_s);
    QCOMPARE(box.button(u"find-protect"_s)->badge(), std::optional<quint64>(1));
    QVERIFY(!box.shows(u"find-unprotect-here"_s));
    QVERIFY(!box.shows(u"find-unprotect-every"_s));
    QVERIFY(quillet::testing::controlsBreakingTheRule(box.box).isEmpty());
  }

  void whatASearchShows_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("withButtons");
    QTest::newRow("one place") << u"  Berlin "_s << u"«"_s + isolated(u"Berlin"_s) + u"» — 1 place:"_s << true;
    QTest::newRow("not there") << u"Hamburg"_s << u"«"_s + isolated(u"Hamburg"_s) + u"» is not in this document"_s << false;
    QTest::newRow("inside a word only") << u"Ber"_s << u"«"_s + isolated(u"Ber"_s) + u"» is not in this document"_s << false;
  }
  void whatASearchShows() {
    QFETCH(QString, typed);
    QFETCH(QString, line);
    QFETCH(bool, withButtons);
    const auto workbench = theNote();
    QVERIFY(workbench);
    Box box(*workbench);
    box.find(typed);
    QCOMPARE(box.text(u"find-result"_s), line);
    QCOMPARE(box.shows(u"find-go"_s), withButtons);
    QCOMPARE(box.field()->text(), typed);
  }

  // In a column as the workspace lays one out at 1280×720 — the box over a
  // text that takes what is left and a footer that takes up to half — the
  // result stands whole with its buttons in every language. In a narrow
  // column (a side panel open) or one too short for it, the result scrolls
  // within its share rather than being cut.
  void theResultStandsWholeInAColumn_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QSize>("column");
    QTest::addColumn<bool>("inSight");
    for (const char* language : {"en", "de", "fr", "ar"}) {
      QTest::addRow("%s, wide", language) << QString::fromLatin1(language) << QSize(620, 577) << true;
      QTest::addRow("%s, narrow", language) << QString::fromLatin1(language) << QSize(330, 577) << false;
      QTest::addRow("%s, short", language) << QString::fromLatin1(language) << QSize(620, 220) << false;
    }
  }

  void theResultStandsWholeInAColumn() {
    QFETCH(QString, language);
    QFETCH(QSize, column);
    QFETCH(bool, inSight);
    const auto workbench = theNote();
    QVERIFY(workbench);
    const AppLocalizations sentences = quillet::testing::catalogueOf(language);
    QWidget window;
    window.setLayoutDirection(sentences.textDirection());
    // The column is held at its size, as the workspace holds it, whatever
    // its parts would want.
    auto* side = new QWidget(&window);
    auto* layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* head = new QWidget();
    head->setFixedHeight(60);
    layout->addWidget(head);
    auto* find = new FindInDocument(sentences, *workbench, scrolledNowhere, [](const QString&) {});
    find->setContentsMargins(16, 8, 12, 8);
    layout->addWidget(find);
    auto* text = new QWidget();
    text->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    text->setMinimumHeight(40);
    layout->addWidget(text, 1);
    auto* footerInside = new QWidget();
    footerInside->setMinimumHeight(400);
    auto* footer = new FittingScroll(footerInside, side);
    footer->keepWithin(side, 0.5);
    layout->addWidget(footer);
    window.resize(column);
    side->setGeometry(QRect(QPoint(0, 0), column));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    find->findChild<QLineEdit*>(u"find-field"_s)->setText(u"Berg"_s);
    auto searched = find->search();
    QVERIFY(QTest::qWaitFor([&] { return searched.isDone(); }, testing::coreWaitMs));
    QTRY_VERIFY(find->findChild<QWidget*>(u"find-protect"_s)->isVisible());
    const auto cut = [&] {
      QCoreApplication::processEvents();
      return (testing::textsCut(*find) + testing::widgetsCut(*find)).join(u"; "_s);
    };
    QTRY_VERIFY2(cut().isEmpty(), qPrintable(cut()));
    // With room, nothing of the result waits below a fold.
    if (inSight) {
      for (const QString& key : {u"find-go"_s, u"find-protect"_s}) {
        auto* button = find->findChild<QWidget*>(key);
        const QRect at(button->mapTo(&window, QPoint(0, 0)), button->size());
        for (QWidget* holder = button->parentWidget(); holder != &window; holder = holder->parentWidget()) {
          QVERIFY2(QRect(holder->mapTo(&window, QPoint(0, 0)), holder->size()).contains(at), qPrintable(key));
        }
      }
    }
  }

  // Blanks ask the core nothing; clearing the field takes the result away.
  void blanksSearchNothing() {
    const auto workbench = theNote();
    QVERIFY(workbench);
    Box box(*workbench);
    core_.forgetSent();
    box.find(u"   "_s);
    QTest::mouseClick(box.button(u"find-act"_s), Qt::LeftButton);
    QVERIFY(core_.sent().isEmpty());
    QVERIFY(!box.shows(u"find-result"_s));

    box.find(u"Berg"_s);
    QVERIFY(box.shows(u"find-result"_s));
    box.field()->selectAll();
    QTest::keyClick(box.field(), Qt::Key_Backspace);
    QVERIFY(!box.shows(u"find-result"_s));
    QVERIFY(!box.box.places());
  }

  void goingStepsThroughThePlacesAndWraps() {
    const auto workbench = theNote();
    QVERIFY(workbench);
    Box box(*workbench);
    box.find(u"Berg"_s);
    const QList<FoundPlace> places = *box.box.places();
    QCOMPARE(places.size(), 3);
    const QStringList labels{u"Next 1/3"_s, u"Next 2/3"_s, u"Next 3/3"_s, u"Next 1/3"_s};
    for (qsizetype press = 0; press < labels.size(); ++press) {
      box.press(u"find-go"_s);
      QCOMPARE(box.wentTo.last(), places.at(press % 3).span());
      QCOMPARE(box.button(u"find-go"_s)->label(), labels.at(press));
    }
    QCOMPARE(box.wentTo.size(), 4);
  }

  void protectingAndUnprotectingFromTheBox() {
    const auto workbench = theNote();
    QVERIFY(workbench);
    Box box(*workbench);
    box.find(u"Berg"_s);
    // On the waiting place nothing can be un-protected; on the one
    // protected place only "here" can.
    box.press(u"find-go"_s);
    QVERIFY(!box.shows(u"find-unprotect-here"_s));
    box.press(u"find-go"_s);
    QVERIFY(box.shows(u"find-unprotect-here"_s));
    QVERIFY(!box.shows(u"find-unprotect-every"_s));

    box.press(u"find-protect"_s);
    QCOMPARE(box.counts(), (QStringList{u"2 protected"_s, u"1 waiting"_s}));
    const std::optional<QString> token = box.box.places()->at(2).token();
    QVERIFY(token);
    QCOMPARE(box.said, QStringList{messages::protectSaid(sentences::current(), ProtectOutcome_Applied(*token, 1),
                                                         ProtectAct::aPlaceTheBarFound)});
    QVERIFY(!box.shows(u"find-protect"_s));
    // The search ran again: the counts are the core's now, and the steps
    // begin anew.
    QCOMPARE(box.button(u"find-go"_s)->label(), u"Go to it"_s);
    QVERIFY(!box.shows(u"find-unprotect-here"_s));
    box.press(u"find-go"_s);
    box.press(u"find-go"_s);
    QVERIFY(box.shows(u"find-unprotect-here"_s));
    QVERIFY(box.shows(u"find-unprotect-every"_s));
    QCOMPARE(box.button(u"find-unprotect-every"_s)->label(), u"Un-protect in this session (2 places)"_s);

    box.press(u"find-unprotect-here"_s);
    QCOMPARE(box.counts(), (QStringList{u"1 protected"_s, u"1 waiting"_s, u"1 in the clear"_s}));
    QCOMPARE(box.box.places()->at(1).state(), FoundState::clear);
    QVERIFY(!box.shows(u"find-unprotect-here"_s));
    QVERIFY(!workbench->trouble());
  }

  void unprotectingEveryPlace() {
    const auto workbench = theNote();
    QVERIFY(workbench);
    Box box(*workbench);
    box.find(u"Berg"_s);
    box.press(u"find-protect"_s);
    box.press(u"find-go"_s);
    box.press(u"find-go"_s);
    box.press(u"find-unprotect-every"_s);
    QCOMPARE(box.counts(), (QStringList{u"1 waiting"_s, u"2 in the clear"_s}));
    QCOMPARE(box.button(u"find-protect"_s)->badge(), std::optional<quint64>(2));
  }

  void theOfferTabTakes() {
    const auto workbench = theNote();
    QVERIFY(workbench);
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* before = new QLineEdit();
    before->setObjectName(u"before"_s);
    column->addWidget(before);
    auto* box = new FindInDocument(sentences::current(), *workbench, {}, {});
    column->addWidget(box);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* field = box->findChild<QLineEdit*>(u"find-field"_s);
    field->setFocus();
    core_.forgetSent();

    QTest::keyClicks(field, u"Be"_s);
    QVERIFY(!box->offer());
    // The most frequent word that goes on from the letters.
    QTest::keyClicks(field, u"r"_s);
    QCOMPARE(box->offer(), std::optional(u"Berg"_s));
    // Deleting does not refuse the offer …
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, u"r"_s);
    QCOMPARE(box->offer(), std::optional(u"Berg"_s));
    // … typing on past it does, for the rest of the typing.
    QTest::keyClicks(field, u"g"_s);
    QVERIFY(!box->offer());
    QTest::keyClick(field, Qt::Key_Backspace);
    QCOMPARE(box->offer(), std::optional(u"Berlin"_s));
    // Clearing the field forgets what was refused.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, u"ber"_s);
    QCOMPARE(box->offer(), std::optional(u"Berg"_s));

    QTest::keyClick(field, Qt::Key_Tab);
    QCOMPARE(field->text(), u"Berg"_s);
    QCOMPARE(field->cursorPosition(), 4);
    QVERIFY(field->hasFocus());
    QVERIFY(!box->offer());
    QVERIFY(!box->places());
    QVERIFY(core_.sent().isEmpty());

    // With no offer, Tab moves on as anywhere; Shift+Tab leaves backwards.
    QTest::keyClick(field, Qt::Key_Tab);
    QVERIFY(!field->hasFocus());
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(before->hasFocus());

    // Ctrl+F comes back to the field from anywhere in the window.
    QTest::keyClick(before, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(field->hasFocus());
  }

  void aRefusedSearchIsSaid() {
    // A document the core does not have: it refuses the search.
    Workbench gone(u"de"_s, std::nullopt, 9999);
    Box box(gone);
    box.find(u"Berg"_s);
    QCOMPARE(box.said.size(), 1);
    QVERIFY2(box.said.first().startsWith(u"The search was refused: "_s), qPrintable(box.said.first()));
    QVERIFY(box.said.first().size() > u"The search was refused: "_s.size());
    QCOMPARE(box.field()->text(), u"Berg"_s);
    QCOMPARE(box.box.places(), std::optional(QList<FoundPlace>()));
    QVERIFY(box.button(u"find-act"_s)->isEnabled());
  }

  // Thousands of places far down a long text: the result shows them all,
  // and going to the first scrolls the Original text to it.
  void aWordWithThousandsOfPlaces() {
    QString text;
    for (int line = 0; line < 400; ++line) text += u"Nothing to see on this line.\n"_s;
    for (int line = 0; line < 5000; ++line) text += u"Line with Kessel in it.\n"_s;
    const auto workbench = testing::anOpenedDocument(text, u"en"_s);
    QVERIFY(workbench);
    OriginalText view(sentences::current());
    view.setText(workbench->snapshot()->document().text());
    view.resize(640, 480);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    Box box(*workbench, [&view](Span span) { return scrolledTo(&view, span); });
    box.find(u"Kessel"_s);
    QCOMPARE(box.text(u"find-result"_s), u"«"_s + isolated(u"Kessel"_s) + u"» — 5000 places:"_s);
    const qsizetype first = text.indexOf(u"Kessel"_s);
    QVERIFY(!view.viewport()->rect().contains(view.caretRect(first).toRect()));
    box.press(u"find-go"_s);
    QVERIFY(view.viewport()->rect().contains(view.caretRect(first).toRect()));
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::FindInDocumentTest)
#include "find_in_document_test.moc"
