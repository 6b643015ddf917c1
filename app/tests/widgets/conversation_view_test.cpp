// The view of a stored conversation: its header from the conversation's row
// (the time to the minute, zero-padded, and the count of exchanges), the
// turn of a real conversation, a turn without a question, the sentence for names
// of another conversation, a refusal shown in place of the turns, the
// header mirrored in Arabic; going to a conversation that is not the open
// one enters it first, the open one is shown at once. The open-conversation
// chip that leads there.
#include "widgets/conversation_view/conversation_view.h"

#include "controls_support.h"
#include "conversation_support.h"
#include "core/conversation_facts.h"
#include "core/messages.h"
#include "core/session_state/ground.h"
#include "support/real_core.h"
#include "support/sentences.h"
#include "widgets/bits/eliding_label.h"
#include "widgets/bits/head_chip.h"
#include "widgets/bits/restored_text.h"
#include "widgets/bits/trouble.h"
#include "widgets/conversation_view/the_open_session.h"
#include "widgets/overlay/overlay.h"

#include "bridge/api.h"

#include <QDateTime>
#include <QLabel>
#include <QTest>

#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {
namespace {

const QString kPassphrase = u"a passphrase of some length"_s;

TurnRow aTurn(QList<Segment> question, QList<Segment> answer, QStringList otherNames) {
  return TurnRow(TurnVia(TurnVia_Pasted()), TurnDocument(TurnDocument_Typed()), 1, std::nullopt, u""_s, u""_s,
                 std::move(question), std::move(answer), 0, std::move(otherNames));
}

QString labelText(const QWidget& root, const QString& key) {
  const auto* label = root.findChild<QLabel*>(key);
  return label ? label->text() : u"(no "_s + key + u")"_s;
}

// The time as it stands, kept left to right.
QString leftToRight(const QString& text) { return QChar(0x2066) + text + QChar(0x2069); }

// Where the card's header reads from: the number's left edge, the name's.
std::pair<int, int> headerEdges(const ConversationView& view) {
  const auto* number = view.findChild<QLabel*>(u"the-conversation-number"_s);
  const auto* name = view.findChild<QLabel*>(u"the-conversation-name"_s);
  if (!number || !name) return {-1, -1};
  return {number->mapTo(&view, QPoint()).x(), name->mapTo(&view, QPoint()).x()};
}

// Refuses to read a conversation's turns with the error of the test's
// choosing.
class RefusesTheTurns : public ForwardingBridgeApi {
public:
  using ForwardingBridgeApi::ForwardingBridgeApi;
  ApiError error = ApiError(ApiError_VaultLocked());
  Pending<CallResult<QList<TurnRow>>> qCoreApiConversationTurns(quint32, std::optional<quint32>) const override {
    return failedAtOnce<QList<TurnRow>>(CallFailure(error));
  }
};

// Puts the dialog away and waits until it is gone.
bool closeTheDialog(QWidget& window) {
  if (Overlay* overlay = Overlay::topmostIn(&window)) overlay->closeOverlay();
  return QTest::qWaitFor([&] { return window.findChild<ConversationView*>() == nullptr; });
}

}  // namespace

class ConversationViewTest : public testing::RealCoreTestCase {
  Q_OBJECT

  // A window for the dialogs, shown so that they lay out.
  std::unique_ptr<QWidget> aWindow(Qt::LayoutDirection direction = Qt::LeftToRight) {
    auto window = std::make_unique<QWidget>();
    window->setLayoutDirection(direction);
    window->resize(1000, 760);
    window->show();
    return window;
  }

private slots:
  void aRealConversation() {
    const auto made = testing::aConversationWithOneExchange(kPassphrase);
    QVERIFY(made);
    Ground ground;
    auto refreshed = ground.refresh();
    AWAIT_TASK(refreshed);
    const std::optional<ConversationRow> row = ground.rowOfSession(made->conversation);
    QVERIFY(row);
    QCOMPARE(row->exchanges(), 1u);
    const auto window = aWindow();

    auto shown = conversation_view::showConversation(window.get(), testing::catalogueOf(u"en"_s), *row, made->session);
    ConversationView* view = nullptr;
    QTRY_VERIFY((view = window->findChild<ConversationView*>()) != nullptr);
    QCOMPARE(view->objectName(), u"the-conversation"_s);
    const QString began = QDateTime::fromSecsSinceEpoch(qint64(row->time())).toLocalTime().toString(u"yyyy-MM-dd HH:mm"_s);
    QCOMPARE(labelText(*view, u"the-conversation-facts"_s), leftToRight(began) + u" · 1 exchange"_s);
    QCOMPARE(labelText(*view, u"the-conversation-number"_s), QString::number(row->id()));
    QCOMPARE(view->findChild<ElidingLabel*>(u"the-conversation-name"_s)->text(), u"Rent"_s);
    QCOMPARE(view->findChildren<QWidget*>(u"the-conversation-turn"_s).size(), 1);
    QCOMPARE(view->findChild<RestoredText*>(u"the-conversation-question"_s)->document().toPlainText(),
             u"When is it due?"_s);
    QVERIFY(!view->findChild<QLabel*>(u"the-conversation-nothing-asked"_s));
    const auto* answer = view->findChild<RestoredText*>(u"the-conversation-answer"_s);
    QVERIFY(answer);
    QCOMPARE(answer->document().toPlainText(), u"By Friday."_s);
    QVERIFY(!view->findChild<QLabel*>(u"the-conversation-other-names"_s));
    QCOMPARE(quillet::testing::controlsBreakingTheRule(*view), QStringList());

    QTest::mouseClick(view->findChild<QAbstractButton*>(u"the-conversation-close"_s), Qt::LeftButton);
    AWAIT_TASK(shown);
    QTRY_VERIFY(!window->findChild<ConversationView*>());
  }

  // One name and two of another conversation; no turns; a question shown
  // as its pieces.
  void whatTheTurnsSay() {
    const QList<Segment> asked{Segment(u"Who is "_s, Piece::words), Segment(u"Anna"_s, Piece::restored)};
    const QList<Segment> answered{Segment(u"A tenant."_s, Piece::words)};
    struct Case {
      const char* name;
      QList<TurnRow> turns;
      QString otherNames;  // the sentence; empty: none
      QString empty;       // the note for no turns; empty: none
    };
    const Case cases[] = {
        {"one name", {aTurn(asked, answered, {u"__Q_AB12_PERSON_7Y3K__"_s})},
         u"One name in this exchange belongs to another session and could not be restored: "_s +
             testing::isolated(u"__Q_AB12_PERSON_7Y3K__"_s) + u"."_s,
         {}},
        {"two names", {aTurn(asked, answered, {u"Tove"_s, u"Ebba"_s})},
         u"2 names in this exchange belong to another session and could not be restored: "_s +
             testing::isolated(u"Tove, Ebba"_s) + u"."_s,
         {}},
        {"nothing asked", {aTurn({}, answered, {})}, {}, {}},
        {"no turns", {}, {},
         u"Nothing has been sent from this session yet. What goes to a model and what comes back are written here, in this session’s own sealed file."_s},
    };
    const ConversationRow row(7, u"Rent"_s, 0, 2, 0, std::nullopt);
    const auto window = aWindow();
    for (const Case& c : cases) {
      ConversationView* opened = nullptr;
      auto answer = ask<bool>(window.get(), [&](Answering<bool> answering) {
        opened = new ConversationView(testing::catalogueOf(u"en"_s), row, c.turns, std::nullopt, answering);
        return opened;
      });
      const ConversationView& view = *opened;
      QCOMPARE(view.findChildren<QWidget*>(u"the-conversation-turn"_s).size(), c.turns.size());
      if (c.otherNames.isEmpty()) {
        QVERIFY2(!view.findChild<QLabel*>(u"the-conversation-other-names"_s), c.name);
      } else {
        QCOMPARE(labelText(view, u"the-conversation-other-names"_s), c.otherNames);
      }
      const bool asked = !c.turns.isEmpty() && !c.turns.first().question().isEmpty();
      if (asked) {
        QCOMPARE(view.findChild<RestoredText*>(u"the-conversation-question"_s)->document().toPlainText(),
                 u"Who is Anna"_s);
      } else if (!c.turns.isEmpty()) {
        QCOMPARE(labelText(view, u"the-conversation-nothing-asked"_s),
                 u"Nothing was asked — the document went on its own."_s);
      }
      if (c.empty.isEmpty()) {
        QVERIFY2(!view.findChild<QLabel*>(u"the-conversation-empty"_s), c.name);
      } else {
        QCOMPARE(labelText(view, u"the-conversation-empty"_s), c.empty);
      }
      QVERIFY2(labelText(view, u"the-conversation-facts"_s).endsWith(u" · 2 exchanges"_s), c.name);
      QVERIFY(closeTheDialog(*window));
      QVERIFY(answer.isDone());
    }
  }

  // A refusal is shown in place of the turns; the header still stands. A
  // file the vault's keys do not open is said of the conversation, by its
  // name: the vault itself opened.
  void aRefusalInPlaceOfTheTurns() {
    const AppLocalizations english = testing::catalogueOf(u"en"_s);
    struct Case {
      const char* name;
      ApiError error;
      QString said;
    };
    const Case cases[] = {
        {"the vault locked", ApiError(ApiError_VaultLocked()),
         messages::humanMessage(english, ApiError(ApiError_VaultLocked()))},
        {"its file unreadable", ApiError(ApiError_VaultAuthenticationFailed()),
         english.sessionUnreadable(testing::isolated(u"Gone"_s))},
    };
    auto& refuses = core_.putInFront<RefusesTheTurns>();
    const ConversationRow row(41, u"Gone"_s, 0, 3, 0, std::nullopt);
    const auto window = aWindow();
    for (const Case& c : cases) {
      refuses.error = c.error;
      auto shown = conversation_view::showConversation(window.get(), english, row, std::nullopt);
      ConversationView* view = nullptr;
      QTRY_VERIFY2((view = window->findChild<ConversationView*>()) != nullptr, c.name);
      const auto* strip = view->findChild<Trouble*>(u"the-conversation-trouble"_s);
      QVERIFY2(strip, c.name);
      QCOMPARE(strip->text(), c.said);
      QVERIFY(view->findChildren<QWidget*>(u"the-conversation-turn"_s).isEmpty());
      QVERIFY(!view->findChild<QLabel*>(u"the-conversation-empty"_s));
      QCOMPARE(labelText(*view, u"the-conversation-number"_s), u"41"_s);
      QVERIFY(closeTheDialog(*window));
      AWAIT_TASK(shown);
    }
  }

  void theHeaderMirrorsInArabic() {
    const ConversationRow row(7, u"Rent"_s, 0, 1, 0, std::nullopt);
    struct Case {
      Qt::LayoutDirection direction;
      bool numberFirstFromTheLeft;
    };
    for (const Case c : {Case{Qt::LeftToRight, true}, Case{Qt::RightToLeft, false}}) {
      const auto window = aWindow(c.direction);
      auto shown = conversation_view::showConversation(window.get(), testing::catalogueOf(u"ar"_s), row, std::nullopt);
      ConversationView* view = nullptr;
      QTRY_VERIFY((view = window->findChild<ConversationView*>()) != nullptr);
      const auto [number, name] = headerEdges(*view);
      QVERIFY(number >= 0 && name >= 0);
      QCOMPARE(number < name, c.numberFirstFromTheLeft);
      QVERIFY(closeTheDialog(*window));
      AWAIT_TASK(shown);
    }
  }

  // Entering goes first only for a conversation that is not the open one;
  // the chip names the open one and leads to it.
  void goingToTheSession() {
    const auto made = testing::aConversationWithOneExchange(kPassphrase);
    QVERIFY(made);
    AWAIT_VALUE(empty, api::openSession(std::nullopt, u"en"_s));
    AWAIT_VALUE(other, api::conversationBegin(u"Deposit"_s, empty));
    Ground ground;
    auto refreshed = ground.refresh();
    AWAIT_TASK(refreshed);
    QCOMPARE(ground.openConversation(), std::optional(other.id()));
    const auto window = aWindow();
    const AppLocalizations english = testing::catalogueOf(u"en"_s);

    TheOpenSession chip(english, ground, window.get());
    QVERIFY(!chip.chip()->isHidden());
    QCOMPARE(chip.chip()->accessibleName(), u"Deposit"_s);
    QCOMPARE(chip.chip()->toolTip(), english.sessionNamesAreThisSessions(static_cast<int>(other.id())));

    core_.forgetSent();
    auto went = conversation_view::goToTheSession(window.get(), english, &ground, *ground.rowOfSession(made->conversation),
                                                  std::nullopt);
    QTRY_VERIFY(window->findChild<ConversationView*>());
    QCOMPARE(core_.sent().first(), u"conversationEnter"_s);
    QCOMPARE(ground.openConversation(), std::optional(made->conversation));
    QVERIFY(closeTheDialog(*window));
    AWAIT_TASK(went);

    // The open one now: nothing entered, the turns read at once.
    core_.forgetSent();
    QTest::mouseClick(chip.chip(), Qt::LeftButton);
    QTRY_VERIFY(window->findChild<ConversationView*>());
    QCOMPARE(core_.sent(), QStringList{u"conversationTurns"_s});
    QVERIFY(closeTheDialog(*window));

    // No conversation open: the chip shows nothing.
    auto locked = ground.lockVault();
    AWAIT_TASK(locked);
    QVERIFY(chip.chip()->isHidden());
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::ConversationViewTest)
#include "conversation_view_test.moc"
