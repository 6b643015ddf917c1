// The chat panel on the real core, asking the loopback fake provider: an
// empty chat; a question of only blanks; a follow-up that goes to the
// provider that answered, with no protected value reaching it and the answer
// restored here; the question on its way while the panel is put away and
// opened again; one exchange unfolded at a time, brought into view; the
// unknown-token box; Copy Restored behind its warning; the paste box; what a
// paste into either field takes; copying and ending the chat.
#include "screens/chat/the_chat.h"

#include "controls_support.h"
#include "paste_support.h"
#include "core/messages.h"
#include "core/sentences.h"
#include "core/session_state/ground.h"
#include "core/session_state/workbench.h"
#include "screens/chat/chat_turn.h"
#include "support/every_finding.h"
#include "support/fake_provider.h"
#include "support/real_core.h"
#include "support/the_bill.h"
#include "support/sentences.h"
#include "widgets/bits/q_button.h"
#include "widgets/bits/restored_text.h"
#include "widgets/bits/trouble.h"
#include "widgets/overlay/overlay.h"

#include "bridge/api.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {
namespace {

const QString kPassphrase = u"a passphrase of some length"_s;
using testing::kBill;
using testing::kEmail;
using testing::kIban;

// The whole buildup a test needs: the core's state objects, the panel in a
// window of its own (shown, so that dialogs open over it), and how often it
// asked to start from zero.
struct Bench {
  Ground ground;
  std::unique_ptr<Workbench> workbench;
  std::unique_ptr<QWidget> window;
  TheChat* chat = nullptr;
  int endedTimes = 0;

  template <class T>
  T* the(const QString& key) const {
    return chat->findChild<T*>(key);
  }
  QButton* button(const QString& key) const { return the<QButton>(key); }
  QString text(const QString& key) const {
    const auto* label = the<QLabel>(key);
    return label && label->isVisibleTo(chat) ? label->text() : QString();
  }
};

// Unknown tokens: the box and the legend that goes with it.
TurnRow aTurnWithUnknownTokens(QStringList tokens) {
  return TurnRow(TurnVia(TurnVia_Pasted()), TurnDocument(TurnDocument_Typed()), 1, std::nullopt, u""_s,
                 u"Ask __Q_ZZ99_PERSON_AB12__."_s, {}, {Segment(u"Ask "_s, Piece::words), Segment(u"X"_s, Piece::unresolved)},
                 0, std::move(tokens));
}

QString clipboardText() { return QGuiApplication::clipboard()->text(); }

// Says the vault is locked and no provider connected, as a home whose key
// stayed in the locked vault would.
class HomeWithTheKeyLockedAway : public ForwardingBridgeApi {
public:
  using ForwardingBridgeApi::ForwardingBridgeApi;

  Pending<CallResult<HomeSnapshot>> qCoreApiHomeSnapshot() const override {
    Pending<CallResult<HomeSnapshot>> answer;
    ForwardingBridgeApi::qCoreApiHomeSnapshot().then(QCoreApplication::instance(),
                                                     [answer](const CallResult<HomeSnapshot>& read) {
      if (!read) return answer.complete(read);
      const HomeSnapshot& h = *read;
      QList<ProviderFact> providers;
      for (const ProviderFact& p : h.providers()) {
        providers << ProviderFact(p.id(), p.protocol(), p.hasCredential(), false, p.address(), p.model(),
                                  p.needsCredential(), p.credential(), p.local());
      }
      answer.complete(HomeSnapshot(h.revision(), VaultState::locked, h.identities(), h.values(), h.profiles(),
                                   h.packs(), providers, h.settings(), h.kinds()));
    });
    return answer;
  }
};

}  // namespace

class TheChatTest : public testing::RealCoreTestCase {
  Q_OBJECT

  // The bill, every waiting word protected, in a conversation when asked;
  // the panel over it. Null when a step failed.
  std::unique_ptr<Bench> opened(bool inAConversation) {
    if (inAConversation) {
      const auto created = testing::awaited(api::vaultCreateWithPassphrase(kPassphrase));
      if (!created || !*created) return nullptr;
    }
    const auto session = testing::awaited(api::openSession(std::nullopt, u"sv"_s));
    if (!session || !*session) return nullptr;
    if (inAConversation) {
      const auto row = testing::awaited(api::conversationBegin(u"Rent"_s, **session));
      if (!row || !*row) return nullptr;
    }
    const auto imported =
        testing::awaited(api::importDocument(**session, u"bill.txt"_s, kBill.toUtf8(), DocumentKind::txt));
    if (!imported || !*imported) return nullptr;
    if (!testing::answerEveryWaitingFinding(**session, FindingAnswer::protect)) return nullptr;

    auto bench = std::make_unique<Bench>();
    bench->workbench = std::make_unique<Workbench>(u"sv"_s, std::nullopt, **session);
    auto read = bench->workbench->readTheScanThatArrivedWithIt();
    auto home = bench->ground.refresh();
    if (!QTest::qWaitFor([&] { return read.isDone() && home.isDone(); }, testing::coreWaitMs)) return nullptr;
    bench->window = std::make_unique<QWidget>();
    bench->window->resize(900, 800);
    Bench* b = bench.get();
    bench->chat = new TheChat(testing::catalogueOf(u"en"_s), *bench->workbench, bench->ground,
                              [b] { ++b->endedTimes; }, bench->window.get());
    bench->chat->setGeometry(440, 0, 460, 800);
    bench->window->show();
    core_.forgetSent();
    return bench;
  }

  // One exchange in the open chat, brought back for a question asked alone,
  // and the chat read again.
  static bool anExchange(Bench& bench) {
    const quint32 session = bench.workbench->session();
    const auto asked = testing::awaited(api::setQuestion(session, u"When?"_s));
    if (!asked || !*asked) return false;
    const auto handle = testing::awaited(api::buildTheQuestionAlone(session));
    if (!handle || !*handle) return false;
    const auto answer = testing::awaited(api::ingestAnswer(**handle, u"By Friday."_s));
    if (!answer || !*answer) return false;
    auto read = bench.workbench->readTheChat();
    return QTest::qWaitFor([&] { return read.isDone(); }, testing::coreWaitMs);
  }

  // Asks the provider with the document, as the send sheet does.
  static bool askedFromTheSheet(Bench& bench) {
    auto asked = bench.workbench->askModelProtected(u"openai"_s);
    return QTest::qWaitFor([&] { return asked.isDone(); }, testing::coreWaitMs) && !asked.result();
  }

private slots:
  void init() {
    RealCoreTestCase::init();
    QGuiApplication::clipboard()->setText(u"what was there before"_s);
  }
  void cleanup() {
    (void)testing::awaited(api::disconnectProvider(ProviderId(u"openai"_s)));
    RealCoreTestCase::cleanup();
  }

  void anEmptyChat() {
    const auto bench = opened(false);
    QVERIFY(bench);
    QVERIFY(!bench->text(u"the-chat-opening"_s).isEmpty());
    QCOMPARE(bench->text(u"the-chat-carried"_s), u"0 exchanges, carried into the next question."_s);
    QVERIFY(!bench->button(u"the-chat-copy"_s)->isEnabled());
    QVERIFY(!bench->button(u"the-chat-end"_s)->isEnabled());
    QVERIFY(bench->button(u"the-chat-add"_s)->isEnabled());
    QVERIFY(!bench->text(u"the-chat-locked-vault"_s).size());

    QButton* send = bench->button(u"the-chat-send"_s);
    QCOMPARE(send->label(), u"Choose who answers"_s);
    QCOMPARE(send->toolTip(), u"Choose who answers in the middle column first"_s);
    struct Case {
      QString typed;
    };
    for (const Case& c : {Case{QString()}, Case{u"   "_s}, Case{u"When is it due?"_s}}) {
      bench->the<QPlainTextEdit>(u"the-chat-compose"_s)->setPlainText(c.typed);
      QVERIFY2(!send->isEnabled(), qPrintable(c.typed));
    }
    QCOMPARE(quillet::testing::controlsBreakingTheRule(*bench->chat), QStringList());
    bench->the<QPlainTextEdit>(u"the-chat-compose"_s)->setFocus();
    QTest::keyClick(bench->the<QPlainTextEdit>(u"the-chat-compose"_s), Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(core_.sent(), QStringList());
  }

  // A follow-up goes to the provider that answered; while it is out the
  // button says so and the question shows in the thread, putting the panel
  // away and opening it again changes nothing, and the answer lands with the
  // values put back and none of them sent.
  void aFollowUp() {
    testing::FakeProvider fake({.pauseMs = 2000});
    QVERIFY2(fake.port() != 0, "the fake provider did not start");
    const auto bench = opened(true);
    QVERIFY(bench);
    AWAIT_VALUE(provider, api::connectProvider(ProviderId(u"openai"_s), u""_s, fake.url(), std::nullopt));
    QVERIFY(provider.connected());
    auto home = bench->ground.refresh();
    AWAIT_TASK(home);
    QVERIFY(askedFromTheSheet(*bench));
    QCOMPARE(bench->workbench->turns().size(), 1);
    QCOMPARE(bench->text(u"the-chat-carried"_s), u"One exchange, carried into the next question."_s);
    QVERIFY(bench->text(u"the-chat-opening"_s).isEmpty());

    QButton* send = bench->button(u"the-chat-send"_s);
    QVERIFY(!send->isEnabled());
    auto* compose = bench->the<QPlainTextEdit>(u"the-chat-compose"_s);
    compose->setPlainText(u"Is the bill from "_s + kEmail + u" due?"_s);
    QVERIFY(send->isEnabled());
    QVERIFY2(send->label().startsWith(u"➤ "_s), qPrintable(send->label()));
    // The provider as the core names it, left to right in any sentence.
    QCOMPARE(send->toolTip(), u"Send this question to \u2066"_s + send->label().mid(2) + u"\u2069"_s);

    compose->setFocus();
    QTest::keyClick(compose, Qt::Key_Return, Qt::ControlModifier);
    AWAIT_VERIFY(bench->workbench->asking());
    QCOMPARE(send->label(), u"Sending…"_s);
    QVERIFY(!send->isEnabled());
    QVERIFY(bench->the<QWidget>(u"the-chat-pending"_s));
    bench->workbench->closeThePanel();
    bench->workbench->openTheChat();

    AWAIT_VERIFY(!bench->workbench->asking() && bench->workbench->turns().size() == 2);
    QTRY_VERIFY(!bench->chat->notice());
    QVERIFY(compose->toPlainText().isEmpty());
    QVERIFY(!bench->the<QWidget>(u"the-chat-pending"_s));
    const TurnRow& turn = bench->workbench->turns().last();
    QVERIFY2(!turn.requestText().contains(kEmail), qPrintable(turn.requestText()));
    QTest::mouseClick(bench->button(TheChat::showTheText(1)), Qt::LeftButton);
    const auto* bubble = bench->the<QWidget>(TheChat::bubble(1));
    QVERIFY(bubble);
    const QString restored = bubble->findChild<RestoredText*>()->document().toPlainText();
    QVERIFY2(restored.contains(kEmail), qPrintable(restored));

    fake.stop();
    QCOMPARE(fake.requestBodies().size(), 2);
    QCOMPARE(fake.leaks({kIban, kEmail}), QStringList());
  }

  // Once a provider has answered, the button follows the text: a question
  // of only blanks can be neither sent nor pressed; words among blanks can.
  void onlyBlanksAreNoQuestion() {
    testing::FakeProvider fake;
    QVERIFY2(fake.port() != 0, "the fake provider did not start");
    const auto bench = opened(false);
    QVERIFY(bench);
    AWAIT_VALUE(provider, api::connectProvider(ProviderId(u"openai"_s), u""_s, fake.url(), std::nullopt));
    Q_UNUSED(provider);
    QVERIFY(askedFromTheSheet(*bench));
    QButton* send = bench->button(u"the-chat-send"_s);
    auto* compose = bench->the<QPlainTextEdit>(u"the-chat-compose"_s);
    struct Case {
      const char* name;
      QString typed;
      bool sendable;
    };
    const Case cases[] = {
        {"nothing", QString(), false},
        {"spaces", u"   "_s, false},
        {"tabs and line breaks", u"\t\n \n\t"_s, false},
        {"no-break spaces", u"\u00A0\u00A0"_s, false},
        {"a word", u"Due?"_s, true},
        {"a word among blanks", u"\n  Due? \t"_s, true},
    };
    for (const Case& c : cases) {
      compose->setPlainText(c.typed);
      QVERIFY2(send->isEnabled() == c.sendable, c.name);
      if (c.sendable) continue;
      core_.forgetSent();
      QTest::mouseClick(send, Qt::LeftButton);
      compose->setFocus();
      QTest::keyClick(compose, Qt::Key_Return, Qt::ControlModifier);
      QVERIFY2(!bench->workbench->asking(), c.name);
      QVERIFY2(core_.sent().isEmpty(), qPrintable(core_.sent().join(u", "_s)));
    }
  }

  // The line shows only while the vault is locked and the provider that
  // answered is not connected.
  void theKeyBehindTheLockedVault() {
    testing::FakeProvider fake;
    QVERIFY2(fake.port() != 0, "the fake provider did not start");
    const auto bench = opened(false);
    QVERIFY(bench);
    AWAIT_VALUE(provider, api::connectProvider(ProviderId(u"openai"_s), u""_s, fake.url(), std::nullopt));
    Q_UNUSED(provider);
    QVERIFY(askedFromTheSheet(*bench));
    auto home = bench->ground.refresh();
    AWAIT_TASK(home);
    const QString line = u"Quillet cannot reach a key while the vault is locked. Unlock it, or give a key for this run."_s;
    QVERIFY(bench->text(u"the-chat-locked-vault"_s).isEmpty());
    core_.putInFront<HomeWithTheKeyLockedAway>();
    auto locked = bench->ground.refresh();
    AWAIT_TASK(locked);
    QCOMPARE(bench->text(u"the-chat-locked-vault"_s), line);
  }

  // One exchange unfolded at a time; the restored copy waits for a yes and
  // empties the clipboard whatever the answer.
  void unfoldingAndCopyingRestored() {
    testing::FakeProvider fake;
    QVERIFY2(fake.port() != 0, "the fake provider did not start");
    const auto bench = opened(true);
    QVERIFY(bench);
    AWAIT_VALUE(provider, api::connectProvider(ProviderId(u"openai"_s), u""_s, fake.url(), std::nullopt));
    Q_UNUSED(provider);
    QVERIFY(askedFromTheSheet(*bench));
    QVERIFY(askedFromTheSheet(*bench));
    QCOMPARE(bench->workbench->turns().size(), 2);

    struct Step {
      int press;
      std::optional<int> shown;
    };
    for (const Step& s : {Step{0, 0}, Step{1, 1}, Step{1, std::nullopt}}) {
      QTest::mouseClick(bench->button(TheChat::showTheText(s.press)), Qt::LeftButton);
      QCOMPARE(bench->chat->shownExchange(), s.shown);
      for (int i = 0; i < 2; ++i) QCOMPARE(bench->the<QWidget>(TheChat::bubble(i)) != nullptr, s.shown == i);
      const QString label = bench->button(TheChat::showTheText(s.press))->label();
      QCOMPARE(label, s.shown == s.press ? u"Hide the text"_s : u"Show the text"_s);
    }

    QTest::mouseClick(bench->button(TheChat::showTheText(0)), Qt::LeftButton);
    QCOMPARE(quillet::testing::controlsBreakingTheRule(*bench->chat), QStringList());
    const QString restored = bench->the<QWidget>(TheChat::bubble(0))->findChild<RestoredText*>()->document().toPlainText();
    QVERIFY(restored.contains(kIban));
    struct Answer {
      const char* name;
      QString press;  // in the dialog; empty: put away with Escape
      QString clipboard;
      std::optional<QString> notice;
    };
    const Answer answers[] = {
        {"cancelled", u"cancel"_s, QString(), std::nullopt},
        {"put away", QString(), QString(), std::nullopt},
        {"confirmed", u"the-chat-copy-restored-yes"_s, restored, u"Restored text copied to the system clipboard."_s},
    };
    for (const Answer& a : answers) {
      QGuiApplication::clipboard()->setText(u"what was there before"_s);
      QTest::mouseClick(bench->button(u"the-chat-copy-restored"_s), Qt::LeftButton);
      QTRY_VERIFY(Overlay::topmostIn(bench->window.get()));
      QVERIFY2(clipboardText().isEmpty(), a.name);
      Overlay* dialog = Overlay::topmostIn(bench->window.get());
      if (a.press.isEmpty()) {
        QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Escape);
      } else {
        QTest::mouseClick(dialog->findChild<QAbstractButton*>(a.press), Qt::LeftButton);
      }
      QTRY_VERIFY(!Overlay::topmostIn(bench->window.get()));
      QTRY_COMPARE(clipboardText(), a.clipboard);
      QVERIFY2(bench->chat->notice() == a.notice, a.name);
    }
  }

  // "Show the text" brings the restored answer it unfolds into the
  // thread's view, wherever the thread was scrolled: the newest one with
  // the end of the thread, an older one where it stands.
  void theUnfoldedTextIsInView() {
    const auto bench = opened(true);
    QVERIFY(bench);
    for (int i = 0; i < 4; ++i) QVERIFY(anExchange(*bench));
    QCOMPARE(bench->workbench->turns().size(), 4);
    auto* thread = bench->the<QScrollArea>(u"the-chat-thread"_s);
    QScrollBar* bar = thread->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0);
    QTRY_COMPARE(bar->value(), bar->maximum());

    struct Case {
      const char* name;
      int index;
      bool fromTheTop;
    };
    const Case cases[] = {
        {"the newest, at the end", 3, false},
        {"the newest, from the top", 3, true},
        {"the first, from the end", 0, false},
    };
    for (const Case& c : cases) {
      bar->setValue(c.fromTheTop ? 0 : bar->maximum());
      QTest::mouseClick(bench->button(TheChat::showTheText(c.index)), Qt::LeftButton);
      QCOMPARE(bench->chat->shownExchange(), std::optional(c.index));
      const auto inView = [&] {
        const auto* bubble = bench->the<QWidget>(TheChat::bubble(c.index));
        const auto* text = bubble ? bubble->findChild<QWidget*>(u"the-chat-restored"_s) : nullptr;
        if (!text) return false;
        const QRect at(text->mapTo(thread->viewport(), QPoint()), text->size());
        return thread->viewport()->rect().contains(at);
      };
      QTRY_VERIFY2(inView(), c.name);
      if (c.index == 3) QCOMPARE(bar->value(), bar->maximum());
      // Folded again for the next case.
      QTest::mouseClick(bench->button(TheChat::showTheText(c.index)), Qt::LeftButton);
      QCOMPARE(bench->chat->shownExchange(), std::nullopt);
    }
  }

  void theUnknownTokens() {
    const AppLocalizations english = testing::catalogueOf(u"en"_s);
    struct Case {
      const char* name;
      QStringList tokens;
      QString said;  // empty: no box
      QString legend;
    };
    const Case cases[] = {
        {"two", {u"__Q_ZZ99_PERSON_AB12__"_s, u"__Q_ZZ99_IBAN_CD34__"_s},
         u"This answer carries 2 tokens this session does not know — they were made in another session."_s,
         english.theDottedWordsWerePutBackHere()},
        {"one", {u"__Q_ZZ99_PERSON_AB12__"_s}, english.thisAnswerCarriesOneUnknownToken(),
         english.theDottedWordsWerePutBackHere()},
        {"none", {}, QString(), english.theMarkedWordsWerePutBackHere()},
    };
    for (const Case& c : cases) {
      ChatTurn turn(english, aTurnWithUnknownTokens(c.tokens), 3, true, [] {}, [](QString) {});
      QVERIFY2(turn.findChild<QWidget*>(TheChat::bubble(3)), c.name);
      const auto* box = turn.findChild<QWidget*>(u"the-chat-unresolved"_s);
      QCOMPARE(box != nullptr, !c.said.isEmpty());
      if (box) {
        QCOMPARE(box->findChild<QLabel*>(u"the-chat-unresolved-said"_s)->text(), c.said);
        QStringList lines;
        for (const QLabel* line : box->findChildren<QLabel*>(u"the-chat-unresolved-token"_s)) lines << line->text();
        QCOMPARE(lines, c.tokens);
      }
      QCOMPARE(turn.findChild<QLabel*>(u"the-chat-legend"_s)->text(), c.legend);
      // A pasted turn without a question shows only the answering side.
      QVERIFY(!turn.findChild<QWidget*>(u"the-chat-asked"_s));
      QVERIFY(turn.findChild<QWidget*>(u"the-chat-answered"_s));
    }
  }

  // The box opens with what the clipboard holds, or says it holds nothing;
  // an answer before anything was taken out is refused and kept; once the
  // chat was copied, the answer pasted back is a turn brought back by hand.
  void thePasteBox() {
    const auto bench = opened(true);
    QVERIFY(bench);
    QVERIFY(!bench->the<QPlainTextEdit>(u"the-chat-pasted"_s)->isVisibleTo(bench->chat));

    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(bench->button(u"the-chat-add"_s), Qt::LeftButton);
    QTRY_VERIFY(bench->chat->boxIsOpen());
    QCOMPARE(bench->chat->notice(), std::optional(u"There is no text on the clipboard."_s));
    QCOMPARE(bench->button(u"the-chat-add"_s)->label(), u"Not now"_s);
    QVERIFY(!bench->button(u"the-chat-copy"_s)->isVisibleTo(bench->chat));
    QTest::mouseClick(bench->button(u"the-chat-add"_s), Qt::LeftButton);
    QTRY_VERIFY(!bench->chat->boxIsOpen());

    QGuiApplication::clipboard()->setText(u"By Friday."_s);
    QTest::mouseClick(bench->button(u"the-chat-add"_s), Qt::LeftButton);
    QTRY_VERIFY(bench->chat->boxIsOpen());
    auto* pasted = bench->the<QPlainTextEdit>(u"the-chat-pasted"_s);
    QCOMPARE(pasted->toPlainText(), u"By Friday."_s);
    QVERIFY(!bench->chat->notice());
    QTest::mouseClick(bench->button(u"the-chat-add-it"_s), Qt::LeftButton);
    QTRY_COMPARE(bench->chat->notice(), std::optional(sentences::current().copyTheSafeTextFirst()));
    QVERIFY(bench->chat->boxIsOpen());
    QCOMPARE(pasted->toPlainText(), u"By Friday."_s);

    // The chat taken out: its question, protected.
    QTest::mouseClick(bench->button(u"the-chat-add"_s), Qt::LeftButton);
    QTRY_VERIFY(!bench->chat->boxIsOpen());
    QVERIFY(anExchange(*bench));
    auto asked = bench->workbench->setQuestion(u"Whom do I write to, "_s + kEmail + u"?"_s);
    AWAIT_TASK(asked);
    auto copied = bench->chat->copy();
    AWAIT_TASK(copied);
    QCOMPARE(bench->chat->notice(), std::optional(sentences::current().theChatIsOnYourClipboard()));
    const QString out = clipboardText();
    QVERIFY2(!out.contains(kEmail), qPrintable(out));

    QGuiApplication::clipboard()->setText(u"Write to them by Friday."_s);
    QTest::mouseClick(bench->button(u"the-chat-add"_s), Qt::LeftButton);
    QTRY_VERIFY(bench->chat->boxIsOpen());
    QTest::mouseClick(bench->button(u"the-chat-add-it"_s), Qt::LeftButton);
    AWAIT_COMPARE(bench->workbench->turns().size(), 2);
    QTRY_VERIFY(!bench->chat->boxIsOpen());
    QVERIFY(!bench->chat->notice());
    QVERIFY(pasted->toPlainText().isEmpty());
    const QList<QWidget*> sides = bench->chat->findChildren<QWidget*>(u"the-chat-answered"_s);
    QCOMPARE(sides.size(), 2);
    const QWidget* answered = sides.last();
    QVERIFY(answered->findChild<QLabel*>() != nullptr);
    QCOMPARE(answered->findChild<QLabel*>()->text(), u"brought back by hand"_s);
  }

  // Both fields take plain text where the cursor stands; a source that
  // names no format, or none at all, leaves them as they were, and so does
  // one of HTML alone.
  void whatAPasteTakes() {
    const auto bench = opened(false);
    QVERIFY(bench);
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(bench->button(u"the-chat-add"_s), Qt::LeftButton);
    QTRY_VERIFY(bench->chat->boxIsOpen());
    for (const QString& key : {u"the-chat-compose"_s, u"the-chat-pasted"_s}) {
      auto* field = bench->the<QPlainTextEdit>(key);
      QVERIFY(field && field->isVisible());
      const QStringList wrong = testing::pastesThatWentWrong(*field, u"By "_s);
      QVERIFY2(wrong.isEmpty(), qPrintable(key + u": "_s + wrong.join(u"; "_s)));
    }
  }

  // Ended: the shell starts from zero; refused: the panel stays and says why.
  void endingTheChat() {
    class RefusesTheEnd : public ForwardingBridgeApi {
    public:
      using ForwardingBridgeApi::ForwardingBridgeApi;
      Pending<CallResult<quint32>> qCoreApiEndTheChat(quint32) const override {
        return failedAtOnce<quint32>(CallFailure(ApiError(ApiError_VaultLocked())));
      }
    };
    struct Case {
      const char* name;
      bool refused;
    };
    for (const Case& c : {Case{"refused", true}, Case{"ended", false}}) {
      const auto bench = opened(true);
      QVERIFY2(bench, c.name);
      QVERIFY(anExchange(*bench));
      QVERIFY(bench->button(u"the-chat-end"_s)->isEnabled());
      if (c.refused) core_.putInFront<RefusesTheEnd>();
      auto ended = bench->chat->end();
      AWAIT_TASK(ended);
      const QString sentence =
          messages::humanMessage(sentences::current(), ApiError(ApiError_VaultLocked()));
      QCOMPARE(bench->endedTimes, c.refused ? 0 : 1);
      QCOMPARE(bench->chat->notice(), c.refused ? std::optional(sentence) : std::nullopt);
      QVERIFY(core_.endTest());
      QVERIFY(core_.beginTest());
    }
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::TheChatTest)
#include "the_chat_test.moc"
