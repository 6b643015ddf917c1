// The way out of the open document on the real core: a refusal while words
// wait opens the review and leaves the clipboard empty; a conversation is
// begun and named on the way when the vault is unlocked and none is open,
// once only, also for a question without a document; a payload built for
// another conversation than the open one is refused; and a provider's
// refusal replaces the view, keeping what was said of the conversation; a
// question alone, the first thing in a new conversation, sent at once with
// the tokens the Safe column shows; and nothing read again on the way out
// when nothing changed.
#include "core/session_state/what_may_leave.h"

#include "core/messages.h"
#include "core/sentences.h"
#include "core/session_state/ground.h"
#include "core/session_state/workbench.h"
#include "core/the_clipboard.h"
#include "open_documents_support.h"
#include "support/fake_provider.h"
#include "support/real_core.h"
#include "support/the_bill.h"

#include "bridge/api.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {
namespace {

using session_state::WhatMayLeave;

const QString kPassphrase = u"a passphrase of some length"_s;

// Read with "de": "Anna", "Schneider", "Peter" and "Braun" wait.
const QString kLetter =
    u"Anna Schneider\n"
    u"IBAN DE89 3704 0044 0532 0130 00 von Peter Braun\n"_s;

using testing::kBill;

// A question holding a name and an address, to ask with no document.
const QString kDoctor = u"Maria Hoffmann"_s;
const QString kDoctorsAddress = u"maria.hoffmann@example.org"_s;
const QString kThankYou =
    u"Write a thank-you note to Dr. "_s + kDoctor + u", "_s + kDoctorsAddress + u", for her help."_s;

// The payload's conversation, as a test wants it.
class NamesAnotherConversation : public ForwardingBridgeApi {
public:
  using ForwardingBridgeApi::ForwardingBridgeApi;
  // Added to the number of the conversation the view names; none: the view
  // names no conversation.
  std::optional<quint32> shift;

  Pending<CallResult<PayloadView>> qCoreApiPayloadToTakeOut(quint32 session) const override {
    Pending<CallResult<PayloadView>> answer;
    ForwardingBridgeApi::qCoreApiPayloadToTakeOut(session).then(
        QCoreApplication::instance(), [answer, shift = shift](const CallResult<PayloadView>& read) {
          if (!read || !read->session()) return answer.complete(read);
          std::optional<PayloadSession> session;
          if (shift) session = PayloadSession(read->session()->number() + *shift, read->session()->name());
          const PayloadView& v = *read;
          answer.complete(PayloadView(v.text(), v.tokens(), v.openSuggestions(), v.pageEdges(), v.kindTallies(),
                                      session, v.answerPageToken()));
        });
    return answer;
  }
};

QString clipboardText() { return QGuiApplication::clipboard()->text(); }

}  // namespace

class WhatMayLeaveTest : public testing::RealCoreTestCase {
  Q_OBJECT

  // A document of kBill read while the vault was locked, so that no
  // conversation keeps it; the vault unlocked afterwards when `unlock`.
  std::unique_ptr<Workbench> readWhileLocked(bool unlock) {
    const auto created = testing::awaited(api::vaultCreateWithPassphrase(kPassphrase));
    if (!created || !*created) return nullptr;
    const auto locked = testing::awaited(api::vaultLock());
    if (!locked || !*locked) return nullptr;
    auto workbench = testing::aDocumentRead(kBill, u"sv"_s, true);
    if (!workbench || !unlock) return workbench;
    const auto unlocked = testing::awaited(api::vaultUnlockWithPassphrase(kPassphrase));
    if (!unlocked || !*unlocked) return nullptr;
    return workbench;
  }

  // A Ground that has read the picture once.
  static bool readOnce(Ground& ground) {
    auto refreshed = ground.refresh();
    return QTest::qWaitFor([&] { return refreshed.isDone(); }, testing::coreWaitMs) && !ground.trouble();
  }

  static WhatMayLeave leaving(Ground& ground, Workbench& workbench) {
    auto read = session_state::beginThenRead(ground, workbench);
    if (!QTest::qWaitFor([&] { return read.isDone(); }, testing::coreWaitMs)) return {};
    return read.result();
  }

private slots:
  void init() {
    RealCoreTestCase::init();
    QGuiApplication::clipboard()->setText(u"what was there before"_s);
  }
  void cleanup() {
    // Held for the run when no vault is open: undone here.
    (void)testing::awaited(api::disconnectProvider(ProviderId(u"openai"_s)));
    RealCoreTestCase::cleanup();
  }

  void aWaitingWordOpensTheReview() {
    const auto workbench = testing::aDocumentRead(kLetter, u"de"_s, false);
    QVERIFY(workbench);
    Ground ground;
    QVERIFY(readOnce(ground));
    const WhatMayLeave result = leaving(ground, *workbench);
    AWAIT_API_ERROR(refusal, api::payloadToTakeOut(workbench->session()), ApiError_OpenSuggestions);
    const QString sentence = messages::humanMessage(sentences::current(), ApiError(refusal));
    QCOMPARE(result.refused, std::optional(sentence));
    QVERIFY(!result.view);
    QVERIFY(result.lit);
    QVERIFY(!result.said);
    QCOMPARE(workbench->trouble(), std::optional(the_clipboard::andTheClipboardIsEmpty(sentence)));
    QCOMPARE(workbench->openPanel(), OpenPanel::review);
    const std::optional<Finding> focused = workbench->focusedFinding();
    QVERIFY(focused);
    QCOMPARE(kLetter.mid(focused->span().start(), focused->span().end() - focused->span().start()), u"Anna"_s);
    QVERIFY(clipboardText().isEmpty());
  }

  // A document read while the vault was locked is kept in no conversation.
  // Once the vault is unlocked, it goes out in a conversation of its own,
  // named by the app; still locked, none is begun and the text may leave.
  void aConversationIsBegunOnTheWay() {
    struct Case {
      const char* name;
      bool lockTheVault;
    };
    const Case cases[] = {{"unlocked", false}, {"locked", true}};
    for (const Case& c : cases) {
      const auto workbench = readWhileLocked(!c.lockTheVault);
      QVERIFY2(workbench, c.name);
      Ground ground;
      QVERIFY2(readOnce(ground), c.name);
      QVERIFY2(ground.aSessionWouldBeBorn() == !c.lockTheVault, c.name);
      core_.forgetSent();

      const WhatMayLeave result = leaving(ground, *workbench);
      QVERIFY2(result.view, qPrintable(result.refused.value_or(QString())));
      QVERIFY2(!result.refused && !result.lit, c.name);
      QVERIFY2(clipboardText().isEmpty(), c.name);
      const QStringList sent = core_.sent();
      if (c.lockTheVault) {
        QVERIFY2(!sent.contains(u"conversationBegin"_s), qPrintable(sent.join(u' ')));
        QVERIFY2(!result.said && !result.namesMovedIn, c.name);
        QVERIFY2(!result.view->session(), c.name);
      } else {
        QVERIFY2(sent.count(u"conversationBegin"_s) == 1, qPrintable(sent.join(u' ')));
        AWAIT_VALUE(rows, api::conversations());
        QCOMPARE(rows.size(), 1);
        const ConversationRow& row = rows.first();
        QCOMPARE(row.name(), u"Session %1"_s.arg(row.id()));
        QVERIFY(result.namesMovedIn);
        QCOMPARE(result.said, std::optional(session_state::sessionBegunSaid(*result.namesMovedIn, true)));
        QVERIFY(result.view->session());
        QCOMPARE(result.view->session()->number(), row.id());
        QCOMPARE(ground.openConversation(), std::optional(row.id()));
      }
      QVERIFY(core_.endTest());
      QVERIFY(core_.beginTest());
    }
  }

  // The core begins the conversation of a question asked without a
  // document itself; the app begins no second one.
  void aQuestionAloneBeginsOneConversation() {
    AWAIT_VALUE(created, api::vaultCreateWithPassphrase(kPassphrase));
    Q_UNUSED(created);
    AWAIT_VALUE(session, api::openSession(std::nullopt, u"en"_s));
    Workbench workbench(u"en"_s, std::nullopt, session);
    auto asked = workbench.setQuestion(u"How long may a landlord keep a deposit?"_s);
    AWAIT_TASK(asked);
    QVERIFY2(!asked.result(), qPrintable(asked.result().value_or(QString())));
    Ground ground;
    QVERIFY(readOnce(ground));
    QVERIFY(ground.aSessionWouldBeBorn());
    core_.forgetSent();

    const WhatMayLeave result = leaving(ground, workbench);
    QVERIFY2(result.view, qPrintable(result.refused.value_or(QString())));
    QVERIFY(!core_.sent().contains(u"conversationBegin"_s));
    AWAIT_VALUE(rows, api::conversations());
    QCOMPARE(rows.size(), 1);
    QVERIFY(result.view->session());
    QCOMPARE(result.view->session()->number(), rows.first().id());
    QCOMPARE(ground.openConversation(), std::optional(rows.first().id()));
    QVERIFY(!result.said);
  }

  // The first thing in a new conversation, a question alone, sent at once:
  // the conversation the core begins for it renames its tokens, and what
  // leaves is what the Safe column shows, with no value of the question in
  // it and no second conversation begun.
  void aQuestionAloneSentAtOnce() {
    testing::FakeProvider fake;
    QVERIFY2(fake.port() != 0, "the fake provider did not start");
    AWAIT_VALUE(created, api::vaultCreateWithPassphrase(kPassphrase));
    Q_UNUSED(created);
    AWAIT_VALUE(provider, api::connectProvider(ProviderId(u"openai"_s), u""_s, fake.url(), std::nullopt));
    QVERIFY(provider.connected());
    AWAIT_VALUE(session, api::openSession(std::nullopt, u"en"_s));
    Workbench workbench(u"en"_s, std::nullopt, session);
    auto set = workbench.setQuestion(kThankYou);
    AWAIT_TASK(set);
    QVERIFY2(!set.result(), qPrintable(set.result().value_or(QString())));
    QVERIFY(testing::answerEveryWaitingWord(session));
    auto read = workbench.refresh();
    AWAIT_TASK(read);
    QVERIFY(workbench.snapshot() && workbench.snapshot()->payload());
    Ground ground;
    QVERIFY(readOnce(ground));
    QVERIFY(ground.aSessionWouldBeBorn());
    core_.forgetSent();

    auto asked = session_state::beginThenAsk(ground, workbench, u"openai"_s);
    AWAIT_TASK(asked);
    const WhatMayLeave& result = asked.result();
    QVERIFY2(!result.refused, qPrintable(result.refused.value_or(QString())));
    QVERIFY(result.view);
    QCOMPARE(workbench.turns().size(), 1);

    fake.stop();
    QCOMPARE(fake.requestBodies().size(), 1);
    QCOMPARE(fake.leaks({kDoctor, kDoctorsAddress}), QStringList());
    const QString left = result.view->text();
    QVERIFY2(left.contains(u"__Q_"_s), qPrintable(left));
    QCOMPARE(fake.leaks({left}), QStringList{left});
    QVERIFY(workbench.snapshot() && workbench.snapshot()->payload());
    QCOMPARE(workbench.snapshot()->payload()->text(), left);

    QVERIFY2(!core_.sent().contains(u"conversationBegin"_s), qPrintable(core_.sent().join(u' ')));
    AWAIT_VALUE(rows, api::conversations());
    QCOMPARE(rows.size(), 1);
    QVERIFY(result.view->session());
    QCOMPARE(result.view->session()->number(), rows.first().id());
    QCOMPARE(workbench.snapshot()->payload()->session(), result.view->session());
  }

  // What may leave is what the Safe column already shows: a copy, a save
  // and a send ask the core what may leave and read no workspace again
  // before it leaves (a send reads the answer afterwards).
  void nothingChangedNothingIsReadAgain() {
    struct Case {
      const char* name;
      bool send;
    };
    const Case cases[] = {{"a copy or a save", false}, {"a send", true}};
    for (const Case& c : cases) {
      testing::FakeProvider fake;
      QVERIFY2(fake.port() != 0, "the fake provider did not start");
      const auto workbench = testing::aDocumentRead(kBill, u"sv"_s, true, kPassphrase);
      QVERIFY2(workbench, c.name);
      AWAIT_VALUE(provider, api::connectProvider(ProviderId(u"openai"_s), u""_s, fake.url(), std::nullopt));
      QVERIFY2(provider.connected(), c.name);
      Ground ground;
      QVERIFY2(readOnce(ground), c.name);
      QVERIFY2(ground.openConversation() && !ground.aSessionWouldBeBorn(), c.name);
      QVERIFY2(workbench->snapshot() && workbench->snapshot()->payload(), c.name);
      const PayloadView shown = *workbench->snapshot()->payload();
      core_.forgetSent();

      WhatMayLeave result;
      if (c.send) {
        auto asked = session_state::beginThenAsk(ground, *workbench, u"openai"_s);
        AWAIT_TASK(asked);
        result = asked.result();
      } else {
        result = leaving(ground, *workbench);
      }
      QVERIFY2(result.view, qPrintable(result.refused.value_or(QString())));
      QVERIFY2(result.view->text() == shown.text(), c.name);
      const QStringList sent = core_.sent();
      QVERIFY2(sent.contains(u"payloadToTakeOut"_s), qPrintable(sent.join(u' ')));
      const qsizetype asked = sent.indexOf(u"askModel"_s);
      QVERIFY2(c.send == (asked >= 0), qPrintable(sent.join(u' ')));
      const QStringList beforeItLeft = c.send ? sent.first(asked) : sent;
      QVERIFY2(!beforeItLeft.contains(u"workspaceSnapshot"_s), qPrintable(sent.join(u' ')));
      QVERIFY(core_.endTest());
      QVERIFY(core_.beginTest());
    }
  }

  // Built for another conversation than the one open now, or for none:
  // nothing leaves.
  void aPayloadOfAnotherConversation() {
    struct Case {
      const char* name;
      std::optional<quint32> shift;
    };
    const Case cases[] = {{"another", 3u}, {"none", std::nullopt}};
    for (const Case& c : cases) {
      AWAIT_VALUE(created, api::vaultCreateWithPassphrase(kPassphrase));
      Q_UNUSED(created);
      const auto workbench = testing::aDocumentRead(kBill, u"sv"_s, true);
      QVERIFY2(workbench, c.name);
      AWAIT_VALUE(row, api::conversationBegin(u"Rent"_s, workbench->session()));
      Q_UNUSED(row);
      Ground ground;
      QVERIFY2(readOnce(ground), c.name);
      auto& front = core_.putInFront<NamesAnotherConversation>();
      front.shift = c.shift;
      core_.forgetSent();

      const WhatMayLeave result = leaving(ground, *workbench);
      QVERIFY2(result.refused == std::optional(sentences::current().closeAndOpenAgain()),
               qPrintable(result.refused.value_or(QString())));
      QVERIFY2(!result.view && !result.lit && !result.said, c.name);
      QVERIFY2(!core_.sent().contains(u"conversationBegin"_s), c.name);
      QVERIFY(core_.endTest());
      QVERIFY(core_.beginTest());
    }
  }

  // The ask refused: what was said of the conversation begun stays, the
  // view goes.
  void anAskWithNoProviderConnected() {
    const auto workbench = readWhileLocked(true);
    QVERIFY(workbench);
    Ground ground;
    QVERIFY(readOnce(ground));
    auto asked = session_state::beginThenAsk(ground, *workbench, u"openai"_s);
    AWAIT_TASK(asked);
    const WhatMayLeave& result = asked.result();
    QCOMPARE(result.refused, std::optional(sentences::current().networkNotConnected()));
    QVERIFY(!result.view);
    QVERIFY(!result.lit);
    QVERIFY(result.namesMovedIn);
    QCOMPARE(result.said, std::optional(session_state::sessionBegunSaid(*result.namesMovedIn, true)));
    QCOMPARE(workbench->trouble(), result.refused);
    QVERIFY(!workbench->asking());
  }

  void whatIsSaidOfAConversationBegun() {
    struct Case {
      quint32 moved;
      bool aDocumentIsOpen;
      QString said;
    };
    const AppLocalizations& l = sentences::current();
    const Case cases[] = {
        {0, true, l.begunNoNameNeededRenaming()},
        {0, false, l.begunNoDocumentOpen()},
        {1, true, l.begunAndNamesMovedIn(1)},
        {3, false, l.begunAndNamesMovedIn(3)},
    };
    for (const Case& c : cases) {
      QCOMPARE(session_state::sessionBegunSaid(c.moved, c.aDocumentIsOpen), c.said);
    }
    QCOMPARE(l.begunAndNamesMovedIn(3), u"Begun, and 3 names on this document moved into it."_s);
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::WhatMayLeaveTest)
#include "what_may_leave_test.moc"
