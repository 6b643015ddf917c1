// The tokens panel on the real core, over a letter whose addressee, IBAN and
// e-mail address the core protects by itself: its rows and tags, a value revealed
// and hidden again once the core's time is over, every value hidden when
// the panel goes, a token copied alone, a revealed value copied or selected
// that goes with the reveal, a revealed value of two lines shown whole, and
// the panel with nothing protected.
#include "screens/tokens/tokens_panel.h"

#include "core/sentences.h"
#include "core/session_state/workbench.h"
#include "clipboard_support.h"
#include "opened_document_support.h"
#include "support/real_core.h"
#include "support/what_is_cut.h"
#include "vault_support.h"
#include "widgets/bits/q_button.h"
#include "widgets/bits/selectable_text.h"
#include "widgets/controls_support.h"

#include "bridge/api.h"
#include "bridge/settings_copies.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {
namespace {

const QString kLetter =
    u"Sehr geehrte Frau Schneider,\n"
    u"IBAN DE89 3704 0044 0532 0130 00\n"
    u"anna.schneider@example.com"_s;

QStringList visibleTexts(const QWidget& root, const QString& key) {
  QStringList texts;
  for (const QLabel* label : root.findChildren<QLabel*>(key)) {
    if (label->isVisibleTo(&root)) texts << label->text();
  }
  return texts;
}

// As they stand on the screen, top to bottom: a list that reuses its row
// widgets keeps them in no order of its own.
QStringList textsTopToBottom(const QWidget& root, const QString& key) {
  QList<std::pair<int, QString>> placed;
  for (const QLabel* label : root.findChildren<QLabel*>(key)) {
    if (label->isVisibleTo(&root)) placed << std::pair(label->mapTo(&root, QPoint()).y(), label->text());
  }
  std::ranges::sort(placed);
  QStringList texts;
  for (const auto& [y, text] : placed) texts << text;
  return texts;
}

template <class W>
QList<W*> visibleOf(const QWidget& root, const QString& key) {
  QList<W*> shown;
  for (W* widget : root.findChildren<W*>(key)) {
    if (widget->isVisibleTo(&root)) shown << widget;
  }
  return shown;
}

QList<QButton*> visibleButtons(const QWidget& root, const QString& key) { return visibleOf<QButton>(root, key); }

QList<SelectableText*> visibleSelectable(const QWidget& root, const QString& key) {
  return visibleOf<SelectableText>(root, key);
}

}  // namespace

class TokensPanelTest : public testing::RealCoreTestCase {
  Q_OBJECT
  // The reveal time the core holds for the run, put back after each test.
  void revealFor(quint32 seconds) {
    AWAIT_VALUE(home, api::homeSnapshot());
    AWAIT_DONE(api::saveSettings(withPreferences(home.settings(), {.revealSeconds = seconds})));
  }

 private slots:
  void initTestCase() {
    RealCoreTestCase::initTestCase();
    sentences::theSentencesAreNow(QLocale(QLocale::English));
  }
  void cleanup() {
    revealFor(20);
    RealCoreTestCase::cleanup();
  }

  void rowsNameEachTokenAndItsTags() {
    const auto workbench = testing::anOpenedDocument(kLetter, u"de"_s);
    QVERIFY(workbench);
    const QList<TokenRow> tokens = workbench->snapshot()->tokens();
    QCOMPARE(tokens.size(), 3);
    TokensPanel panel(sentences::current(), *workbench, 360);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));

    QCOMPARE(visibleTexts(panel, u"tokens-head-sentence"_s), QStringList{u"3 values stand behind a token in this session."_s});
    QVERIFY(visibleTexts(panel, u"tokens-empty"_s).isEmpty());
    QStringList shownTokens;
    for (const TokenRow& row : tokens) shownTokens << row.token();
    QCOMPARE(visibleTexts(panel, u"token-text"_s), shownTokens);
    QCOMPARE(visibleButtons(panel, u"token-reveal"_s).size(), 3);
    // The core protected each by its rules, for this conversation.
    const QStringList tags = visibleTexts(panel, u"token-tag"_s);
    QCOMPARE(tags.count(u"This session"_s), 3);
    QVERIFY(!tags.contains(u"you decided"_s));
    QCOMPARE(quillet::testing::controlsBreakingTheRule(panel), QStringList());
  }

  // The core ends a reveal when its time is over; the panel follows within
  // about a second, and keeps the value out of every other text meanwhile.
  void aRevealEndsWithTheCoresTime() {
    revealFor(3);
    const auto workbench = testing::anOpenedDocument(kLetter, u"de"_s);
    QVERIFY(workbench);
    TokensPanel panel(sentences::current(), *workbench, 360);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));

    const QList<TokenRow> tokens = workbench->snapshot()->tokens();
    const auto iban = std::ranges::find_if(tokens, [](const TokenRow& row) { return row.token().contains(u"IBAN"_s); });
    QVERIFY(iban != tokens.end());
    QList<QButton*> reveal = visibleButtons(panel, u"token-reveal"_s);
    QCOMPARE(reveal.size(), 3);
    QTest::mouseClick(reveal.at(iban - tokens.begin()), Qt::LeftButton);
    AWAIT_COMPARE(visibleTexts(panel, u"token-value"_s), QStringList{u"DE89 3704 0044 0532 0130 00"_s});
    QTRY_COMPARE(visibleButtons(panel, u"token-hide"_s).size(), 1);
    QTRY_COMPARE(visibleButtons(panel, u"token-reveal"_s).size(), 2);
    QVERIFY(!workbench->trouble());

    QTRY_VERIFY_WITH_TIMEOUT(visibleTexts(panel, u"token-value"_s).isEmpty(), 10'000);
    QTRY_COMPARE(visibleButtons(panel, u"token-reveal"_s).size(), 3);
    AWAIT_VALUE(stillRevealed, api::revealedTokens(workbench->session()));
    QVERIFY(stillRevealed.isEmpty());
  }

  void hideTakesTheValueAway() {
    const auto workbench = testing::anOpenedDocument(kLetter, u"de"_s);
    QVERIFY(workbench);
    TokensPanel panel(sentences::current(), *workbench, 360);
    panel.show();
    QTest::mouseClick(visibleButtons(panel, u"token-reveal"_s).at(0), Qt::LeftButton);
    AWAIT_COMPARE(visibleTexts(panel, u"token-value"_s).size(), 1);
    QTRY_COMPARE(visibleButtons(panel, u"token-hide"_s).size(), 1);
    QTest::mouseClick(visibleButtons(panel, u"token-hide"_s).at(0), Qt::LeftButton);
    AWAIT_VERIFY(visibleTexts(panel, u"token-value"_s).isEmpty());
    AWAIT_VALUE(stillRevealed, api::revealedTokens(workbench->session()));
    QVERIFY(stillRevealed.isEmpty());
  }

  void closingThePanelHidesEveryValue() {
    const auto workbench = testing::anOpenedDocument(kLetter, u"de"_s);
    QVERIFY(workbench);
    workbench->openTokens(true);
    // Inside the workspace, which takes it apart with everything else.
    auto workspace = std::make_unique<QWidget>();
    auto* panel = new TokensPanel(sentences::current(), *workbench, 360, workspace.get());
    workspace->show();
    for (const TokenRow& row : workbench->snapshot()->tokens()) {
      auto revealing = workbench->reveal(row.token());
      AWAIT_TASK(revealing);
    }
    QTRY_COMPARE(visibleTexts(*panel, u"token-value"_s).size(), 3);
    AWAIT_VALUE(revealed, api::revealedTokens(workbench->session()));
    QCOMPARE(revealed.size(), 3);

    QTest::mouseClick(panel->findChild<QButton*>(u"tokens-close"_s), Qt::LeftButton);
    QCOMPARE(workbench->openPanel(), OpenPanel::none);
    // The workspace lets the panel go when it closes.
    workspace.reset();
    QVERIFY(workbench->revealed().isEmpty());
    AWAIT_VALUE(afterwards, api::revealedTokens(workbench->session()));
    QVERIFY(afterwards.isEmpty());
  }

  void copyingLeavesTheTokenAlone() {
    const auto workbench = testing::anOpenedDocument(kLetter, u"de"_s);
    QVERIFY(workbench);
    TokensPanel panel(sentences::current(), *workbench, 360);
    panel.show();
    QGuiApplication::clipboard()->setText(u"what was there before"_s);
    const QString token = workbench->snapshot()->tokens().at(0).token();
    testing::ClipboardHeld held;
    QTest::mouseClick(visibleButtons(panel, u"token-copy"_s).at(0), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), token);
    // The keys copy the token selected the same way: the empty text first.
    QGuiApplication::clipboard()->setText(u"what was there before"_s);
    auto* text = visibleSelectable(panel, u"token-text"_s).at(0);
    QVERIFY(testing::copyOut(*text, 0, int(token.size()), testing::CopyBy::keys));
    QCOMPARE(held.texts, (QStringList{QString(), token, u"what was there before"_s, QString(), token}));
  }

  // A revealed value copied from its row leaves the clipboard as soon as the
  // row shows it no longer — hidden, its time over, the vault locked, the
  // panel gone — unless the user has put something else there since. The
  // copy goes in after the empty text.
  void aCopiedValueGoesWithTheReveal() {
    QVERIFY(testing::anUnlockedVault());
    const auto workbench = testing::anOpenedDocument(kLetter, u"de"_s);
    QVERIFY(workbench);
    const QList<TokenRow> tokens = workbench->snapshot()->tokens();
    const auto iban = std::ranges::find_if(tokens, [](const TokenRow& row) { return row.token().contains(u"IBAN"_s); });
    QVERIFY(iban != tokens.end());
    const QString value = u"DE89 3704 0044 0532 0130 00"_s;
    enum class End { hidden, timeOver, locked, panelGone };
    struct Case {
      const char* name;
      End end;
      testing::CopyBy by;
      int start;
      int length;  // of the value
      QString since;  // what the user copies elsewhere before the end
    };
    const QString userText = u"Meeting at noon"_s;
    const Case cases[] = {
        {"hidden", End::hidden, testing::CopyBy::keys, 0, int(value.size()), {}},
        {"its time over", End::timeOver, testing::CopyBy::menu, 0, int(value.size()), {}},
        {"the vault locked, a part copied", End::locked, testing::CopyBy::keys, 5, 4, {}},
        {"the panel gone", End::panelGone, testing::CopyBy::menu, 0, int(value.size()), {}},
        {"hidden, the user's text since", End::hidden, testing::CopyBy::keys, 0, int(value.size()), userText},
        {"the panel gone, the user's text since", End::panelGone, testing::CopyBy::menu, 0, int(value.size()),
         userText},
    };
    for (const Case& c : cases) {
      revealFor(c.end == End::timeOver ? 2 : 20);
      // Inside the workspace, which takes it apart with everything else.
      auto workspace = std::make_unique<QWidget>();
      auto* panel = new TokensPanel(sentences::current(), *workbench, 360, workspace.get());
      workspace->show();
      auto revealing = workbench->reveal(iban->token());
      AWAIT_TASK(revealing);
      QTRY_COMPARE(visibleTexts(*panel, u"token-value"_s), QStringList{value});
      testing::ClipboardHeld held;
      QVERIFY2(testing::copyOut(*visibleSelectable(*panel, u"token-value"_s).at(0), c.start, c.length, c.by), c.name);
      QVERIFY2(held.texts == (QStringList{QString(), value.mid(c.start, c.length)}),
               qPrintable(QString::fromUtf8(c.name) + u": "_s + held.texts.join(u" | "_s)));
      if (!c.since.isEmpty()) QGuiApplication::clipboard()->setText(c.since);
      switch (c.end) {
        case End::hidden: QTest::mouseClick(visibleButtons(*panel, u"token-hide"_s).at(0), Qt::LeftButton); break;
        case End::timeOver: break;
        case End::locked: AWAIT_DONE(api::vaultLock()); break;
        case End::panelGone: workspace.reset(); break;
      }
      QTRY_VERIFY2_WITH_TIMEOUT(workbench->revealed().isEmpty(), c.name, 10'000);
      QVERIFY2(QGuiApplication::clipboard()->text() == c.since, c.name);
      if (c.end == End::locked) AWAIT_DONE(api::vaultUnlockWithPassphrase(testing::kVaultPassphrase));
    }
  }

  // Where the system keeps a selection, a word of a revealed value selected
  // with the mouse goes from it when the value is hidden.
  void aSelectedWordGoesWithTheReveal() {
    if (!QGuiApplication::clipboard()->supportsSelection()) QSKIP("this platform keeps no selection");
    const auto workbench = testing::anOpenedDocument(kLetter, u"de"_s);
    QVERIFY(workbench);
    const QList<TokenRow> tokens = workbench->snapshot()->tokens();
    const auto iban = std::ranges::find_if(tokens, [](const TokenRow& row) { return row.token().contains(u"IBAN"_s); });
    QVERIFY(iban != tokens.end());
    TokensPanel panel(sentences::current(), *workbench, 360);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    auto revealing = workbench->reveal(iban->token());
    AWAIT_TASK(revealing);
    QTRY_COMPARE(visibleSelectable(panel, u"token-value"_s).size(), 1);
    SelectableText* value = visibleSelectable(panel, u"token-value"_s).at(0);
    // The value may wrap onto a second line: aim at the middle of the first.
    const int textTop = std::max(0, (value->height() - value->heightForWidth(value->width())) / 2);
    const QPoint onTheFirstWord(value->fontMetrics().horizontalAdvance(u"DE"_s),
                                textTop + value->fontMetrics().height() / 2);
    QTest::mouseDClick(value, Qt::LeftButton, {}, onTheFirstWord);
    QTest::mouseRelease(value, Qt::LeftButton, {}, onTheFirstWord);
    QClipboard* clipboard = QGuiApplication::clipboard();
    QTRY_COMPARE(clipboard->text(QClipboard::Selection), u"DE89"_s);
    QTest::mouseClick(visibleButtons(panel, u"token-hide"_s).at(0), Qt::LeftButton);
    AWAIT_VERIFY(workbench->revealed().isEmpty());
    QCOMPARE(clipboard->text(QClipboard::Selection), QString());
  }

  // Forty tokens in a panel with room for a few: widgets only for the rows
  // in sight, the first token at the top; the list scrolls to the last; a
  // value revealed there keeps the rows where they stand.
  void aLongListHasWidgetsOnlyForTheRowsInSight() {
    QString letter;
    for (int i = 0; i < 40; ++i) letter += u"Schreiben Sie an kunde%1@example.com.\n"_s.arg(i);
    const auto workbench = testing::anOpenedDocument(letter, u"de"_s);
    QVERIFY(workbench);
    const QList<TokenRow> tokens = workbench->snapshot()->tokens();
    QCOMPARE(tokens.size(), 40);
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->addWidget(new TokensPanel(sentences::current(), *workbench, 360));
    window.resize(360, 480);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const auto shown = [&] { return textsTopToBottom(window, u"token-text"_s); };
    QTRY_VERIFY(!shown().isEmpty());
    QVERIFY2(shown().size() < 10, qPrintable(QString::number(shown().size())));
    QCOMPARE(window.findChildren<QWidget*>(u"token-row"_s).size(), shown().size());
    QCOMPARE(shown().first(), tokens.first().token());

    auto* list = window.findChild<QAbstractScrollArea*>(u"tokens-list"_s);
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    QTRY_COMPARE(shown().last(), tokens.last().token());
    const QStringList atTheEnd = shown();
    auto revealed = workbench->reveal(tokens.last().token());
    AWAIT_TASK(revealed);
    const QString value = workbench->revealed().value(tokens.last().token());
    QVERIFY2(value.endsWith(u"@example.com"_s), qPrintable(value));
    QTRY_COMPARE(visibleTexts(window, u"token-value"_s), QStringList{value});
    QCOMPARE(shown().last(), atTheEnd.last());
  }

  // A revealed value that wraps to two lines shows both: its row grows to
  // hold it, at the panel's widths in the smallest window and beside it.
  void aRevealedValueOfTwoLinesShowsWhole_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("a third of 1280") << 426;
    QTest::newRow("narrow") << 330;
  }

  void aRevealedValueOfTwoLinesShowsWhole() {
    QFETCH(int, width);
    const QString name = u"Anna-Katharina Maria von Schneider-Lindqvist"_s;
    const QString note = u"Die Vollmacht erhält "_s + name + u" am Montag.\n"_s;
    const auto workbench = testing::anOpenedDocument(note, u"de"_s);
    QVERIFY(workbench);
    const auto start = quint32(note.indexOf(name));
    AWAIT_DONE(api::protect(workbench->session(), Span(start, start + quint32(name.size())), Scope::once, Kind::person));
    auto refreshed = workbench->refresh();
    AWAIT_TASK(refreshed);
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new TokensPanel(sentences::current(), *workbench, width));
    window.resize(width, 640);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(visibleButtons(window, u"token-reveal"_s).size(), 1);
    QTest::mouseClick(visibleButtons(window, u"token-reveal"_s).at(0), Qt::LeftButton);
    AWAIT_COMPARE(visibleTexts(window, u"token-value"_s), QStringList{name});
    const QList<SelectableText*> value = visibleSelectable(window, u"token-value"_s);
    QCOMPARE(value.size(), 1);
    QVERIFY(value.first()->heightForWidth(value.first()->width()) >= 2 * value.first()->fontMetrics().lineSpacing());
    const auto cut = [&] {
      return (testing::textsCut(window) + testing::widgetsCut(window)).join(u"; "_s);
    };
    QTRY_VERIFY2(cut().isEmpty(), qPrintable(cut()));
    // Nothing later takes the room back.
    QTest::qWait(300);
    QVERIFY2(cut().isEmpty(), qPrintable(cut()));
  }

  void nothingProtected() {
    const auto workbench = testing::anOpenedDocument(u"The weather is fine today."_s, u"en"_s);
    QVERIFY(workbench);
    QVERIFY(workbench->snapshot()->tokens().isEmpty());
    TokensPanel panel(sentences::current(), *workbench, 360);
    panel.show();
    QCOMPARE(visibleTexts(panel, u"tokens-head-sentence"_s), QStringList{u"Nothing is protected yet."_s});
    QCOMPARE(visibleTexts(panel, u"tokens-empty"_s),
             QStringList{u"A token appears here the moment something is protected."_s});
    QVERIFY(visibleTexts(panel, u"token-text"_s).isEmpty());
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::TokensPanelTest)
#include "tokens_panel_test.moc"
