// Workbench on the real core, asking and in the chat: a model asked through
// the loopback fake provider, whose answer comes back into the chat with the
// values put back while none of them reached it; the refusals of asking; the
// chat taken out by hand and its answer pasted back; ending the chat; and the
// names panel's import and lists.
#include "core/session_state/workbench.h"

#include "core/messages.h"
#include "core/sentences.h"
#include "core/session_state/chat_flows.h"
#include "core/the_clipboard.h"
#include "open_documents_support.h"
#include "support/fake_provider.h"
#include "support/real_core.h"
#include "support/the_bill.h"

#include "bridge/api.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include <algorithm>
#include <memory>
#include <optional>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {
namespace {

const QString kPassphrase = u"a passphrase of some length"_s;

using testing::kBill;
using testing::kEmail;
using testing::kIban;

// Read with "de": a list of people, whose surnames may be names.
const QString kCandidates = u"Berg, Anna\nLund, Anna\n"_s;

// Read with "de": "Anna", "Schneider", "Peter" and "Braun" wait.
const QString kLetter = u"Anna Schneider\nIBAN DE89 3704 0044 0532 0130 00 von Peter Braun\n"_s;

QString joined(const QList<Segment>& segments, std::optional<Piece> only = std::nullopt) {
  QString text;
  for (const Segment& segment : segments) {
    if (!only || segment.piece() == *only) text += segment.text();
  }
  return text;
}

QString clipboardText() { return QGuiApplication::clipboard()->text(); }

}  // namespace

class WorkbenchAskingTest : public testing::RealCoreTestCase {
  Q_OBJECT

  // A document of `text` read with `pack`, kept in a conversation of an
  // unlocked vault when `inAConversation`, every waiting word answered when
  // `answerWhatWaits`; null when a step failed (the test fails then).
  std::unique_ptr<Workbench> opened(const QString& text, const QString& pack, bool inAConversation,
                                    bool answerWhatWaits = true) {
    auto workbench = testing::aDocumentRead(text, pack, answerWhatWaits,
                                            inAConversation ? std::optional(kPassphrase) : std::nullopt);
    core_.forgetSent();
    return workbench;
  }

  // One exchange in the open chat, whose question names the address.
  static bool anExchange(quint32 session) {
    return testing::anExchange(session, u"Is the bill from "_s + kEmail + u" due?"_s);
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
    sentences::theSentencesAreNow(QLocale(QLocale::English));
  }

  // Asking is on for as long as the provider takes; the answer comes back
  // into the chat with the values put back, and none of them left.
  void askingWithTheDocument() {
    testing::FakeProvider fake;
    QVERIFY2(fake.port() != 0, "the fake provider did not start");
    const auto workbench = opened(kBill, u"sv"_s, true);
    QVERIFY(workbench);
    AWAIT_VALUE(provider, api::connectProvider(ProviderId(u"openai"_s), u""_s, fake.url(), std::nullopt));
    QVERIFY(provider.connected());
    QList<bool> askingHeard;
    connect(workbench.get(), &Workbench::changed, this, [&] { askingHeard << workbench->asking(); });
    core_.forgetSent();

    auto asked = workbench->askModelProtected(u"openai"_s);
    QVERIFY(workbench->asking());
    AWAIT_TASK(asked);
    QVERIFY2(!asked.result(), qPrintable(asked.result().value_or(QString())));
    QVERIFY(!workbench->asking());
    QVERIFY(askingHeard.size() >= 2);
    QCOMPARE(askingHeard.mid(0, 2), (QList<bool>{true, false}));
    QVERIFY(!askingHeard.mid(1).contains(true));
    QCOMPARE(core_.sent().first(), u"askModel"_s);
    QVERIFY(!workbench->trouble());

    QCOMPARE(workbench->openPanel(), OpenPanel::chat);
    QCOMPARE(workbench->answeredBy(), std::optional(u"openai"_s));
    QVERIFY(workbench->chatNumber() > 0);
    QCOMPARE(workbench->turns().size(), 1);
    QVERIFY(!workbench->chatIsEmpty());
    const TurnRow& turn = workbench->turns().first();
    QCOMPARE(messages::whoAnswered(sentences::current(), turn.via()), u"openai"_s);
    QVERIFY2(!turn.answerText().contains(kIban), qPrintable(turn.answerText()));
    const QString restored = joined(turn.answer(), Piece::restored);
    QVERIFY2(restored.contains(kIban), qPrintable(restored));
    QVERIFY2(restored.contains(kEmail), qPrintable(restored));

    fake.stop();
    QCOMPARE(fake.requestBodies().size(), 1);
    QCOMPARE(fake.leaks({kIban, kEmail}), QStringList());
  }

  // A second question refused while the first is still with the model:
  // asking stays on until the first is back.
  void askingStaysOnWhileAQuestionIsOut() {
    if (std::thread::hardware_concurrency() < 2)
      QSKIP("one processor: the library runs one worker, so calls finish in turn");
    // It holds every request until it is stopped.
    testing::FakeProvider slow({.pauseMs = 600'000});
    QVERIFY2(slow.port() != 0, "the fake provider did not start");
    const auto workbench = opened(kBill, u"sv"_s, false);
    QVERIFY(workbench);
    AWAIT_VALUE(provider, api::connectProvider(ProviderId(u"openai"_s), u""_s, slow.url(), std::nullopt));
    QVERIFY(provider.connected());

    auto first = workbench->askModelProtected(u"openai"_s);
    QVERIFY(workbench->asking());
    auto second = workbench->askModelProtected(u"deepseek"_s);
    AWAIT_TASK(second);
    QCOMPARE(second.result(), std::optional(sentences::current().networkNotConnected()));
    QVERIFY(!first.isDone());
    QVERIFY(workbench->asking());
    slow.stop();
    AWAIT_TASK(first);
    QVERIFY(!workbench->asking());
  }

  // Refused before or by the core: the sentence comes back, asking is off.
  void theRefusalsOfAsking() {
    struct Case {
      const char* name;
      QString text;  // of the document; empty: none
      QString said;
      QStringList sent;
    };
    const Case cases[] = {
        {"no payload", QString(), sentences::current().thereIsNothingToSendYet(), {}},
        {"no provider connected", kBill, sentences::current().networkNotConnected(), {u"askModel"_s}},
    };
    for (const Case& c : cases) {
      const auto workbench = opened(c.text, u"sv"_s, false);
      QVERIFY2(workbench, c.name);
      QVERIFY2(workbench->snapshot()->payloadHandle().has_value() == !c.text.isEmpty(), c.name);
      auto asked = workbench->askModelProtected(u"openai"_s);
      AWAIT_TASK(asked);
      QVERIFY2(asked.result() == std::optional(c.said), qPrintable(asked.result().value_or(QString())));
      QVERIFY2(core_.sent() == c.sent, qPrintable(core_.sent().join(u' ')));
      QVERIFY2(!workbench->asking(), c.name);
      QVERIFY2(workbench->openPanel() == OpenPanel::none, c.name);
      QVERIFY(core_.endTest());
      QVERIFY(core_.beginTest());
    }
  }

  // The chat's question asked alone: blanks are refused before anything,
  // the clipboard left as it was.
  void aQuestionOfBlanks() {
    const auto workbench = opened(kBill, u"sv"_s, false);
    QVERIFY(workbench);
    auto asked = session_state::theChatAsks(*workbench, u"openai"_s, u" \n\t"_s);
    AWAIT_TASK(asked);
    QCOMPARE(asked.result(), std::optional(sentences::current().writeAQuestionFirst()));
    QCOMPARE(core_.sent(), QStringList());
    QCOMPARE(clipboardText(), u"what was there before"_s);
    QCOMPARE(workbench->question(), QString());
  }

  // A word that waits keeps the chat in: the review opens at it, the trouble
  // says the clipboard is empty, and it is.
  void takingTheChatOutWhileAWordWaits() {
    const auto workbench = opened(kLetter, u"de"_s, false, false);
    QVERIFY(workbench);
    auto copied = session_state::copyTheChat(*workbench);
    AWAIT_TASK(copied);
    AWAIT_API_ERROR(refusal, api::chatToTakeOut(workbench->session()), ApiError_OpenSuggestions);
    const QString sentence = messages::humanMessage(sentences::current(), ApiError(refusal));
    QCOMPARE(copied.result(), std::optional(sentence));
    QCOMPARE(workbench->trouble(), std::optional(the_clipboard::andTheClipboardIsEmpty(sentence)));
    QCOMPARE(workbench->openPanel(), OpenPanel::review);
    const std::optional<Finding> focused = workbench->focusedFinding();
    QVERIFY(focused);
    QCOMPARE(kLetter.mid(focused->span().start(), 4), u"Anna"_s);
    QVERIFY(clipboardText().isEmpty());
    QVERIFY(!workbench->lastCopied());
  }

  // Nothing to tie an answer to, or nothing pasted: no call. Once the chat
  // was taken out, a pasted answer is a turn brought back by hand.
  void pastingAnAnswer() {
    const auto workbench = opened(kBill, u"sv"_s, true);
    QVERIFY(workbench);
    struct Case {
      QString pasted;
      QString said;
    };
    const Case refusals[] = {
        {QString(), sentences::current().nothingWasPasted()},
        {u" \n\t "_s, sentences::current().nothingWasPasted()},
        {u"By Friday."_s, sentences::current().copyTheSafeTextFirst()},
    };
    for (const Case& c : refusals) {
      auto pasted = workbench->pasteAnswer(c.pasted);
      AWAIT_TASK(pasted);
      QVERIFY2(pasted.result() == std::optional(c.said), qPrintable(c.pasted));
    }
    QCOMPARE(core_.sent(), QStringList());
    QVERIFY(!workbench->trouble());

    QVERIFY(anExchange(workbench->session()));
    auto asked = workbench->setQuestion(u"Whom do I write to, "_s + kEmail + u"?"_s);
    AWAIT_TASK(asked);
    QVERIFY2(!asked.result(), qPrintable(asked.result().value_or(QString())));
    QVERIFY(!workbench->questionMarks().isEmpty());
    auto copied = session_state::copyTheChat(*workbench);
    AWAIT_TASK(copied);
    QVERIFY2(!copied.result(), qPrintable(copied.result().value_or(QString())));
    QVERIFY(workbench->lastCopied());
    QCOMPARE(workbench->lastCopied()->what, WhatWasCopied::theChat);
    // The protected question alone, as the core built it.
    const QString out = clipboardText();
    QVERIFY2(out.startsWith(u"Whom do I write to, "_s), qPrintable(out));
    QVERIFY2(!out.contains(kEmail), qPrintable(out));
    QVERIFY2(!out.contains(u"By Friday."_s), qPrintable(out));

    const QString token = out.mid(20, out.size() - 21);
    auto pasted = workbench->pasteAnswer(u"Write to "_s + token + u" by Friday."_s);
    AWAIT_TASK(pasted);
    QVERIFY2(!pasted.result(), qPrintable(pasted.result().value_or(QString())));
    QCOMPARE(workbench->openPanel(), OpenPanel::chat);
    QVERIFY(!workbench->chatIsEmpty());
    QCOMPARE(workbench->turns().size(), 2);
    const TurnRow& turn = workbench->turns().last();
    QCOMPARE(messages::whoAnswered(sentences::current(), turn.via()), sentences::current().answeredByHand());
    QCOMPARE(joined(turn.answer()), u"Write to "_s + kEmail + u" by Friday."_s);
  }

  // With no conversation open only the turns and the panel go; with one,
  // its chat ends and the next begins.
  void endingTheChat() {
    const auto alone = opened(kBill, u"sv"_s, false);
    QVERIFY(alone);
    alone->openTheChat();
    QCOMPARE(alone->openPanel(), OpenPanel::chat);
    AWAIT_COMPARE(core_.sent().size(), 1);
    core_.forgetSent();
    auto ended = alone->endTheChat();
    AWAIT_TASK(ended);
    QVERIFY(!ended.result());
    QCOMPARE(core_.sent(), QStringList{u"conversationOpen"_s});
    QCOMPARE(alone->openPanel(), OpenPanel::none);
    QVERIFY(alone->turns().isEmpty());
    QCOMPARE(alone->chatNumber(), 0u);

    QVERIFY(core_.endTest());
    QVERIFY(core_.beginTest());
    const auto kept = opened(kBill, u"sv"_s, true);
    QVERIFY(kept);
    QVERIFY(anExchange(kept->session()));
    auto read = kept->readTheChat();
    AWAIT_TASK(read);
    QCOMPARE(kept->turns().size(), 1);
    const quint32 before = kept->chatNumber();
    QVERIFY(before > 0);
    auto endedToo = kept->endTheChat();
    AWAIT_TASK(endedToo);
    QVERIFY2(!endedToo.result(), qPrintable(endedToo.result().value_or(QString())));
    QVERIFY(kept->chatNumber() != before);
    QVERIFY(kept->turns().isEmpty());
    QVERIFY(!kept->answeredBy());
    auto again = kept->readTheChat();
    AWAIT_TASK(again);
    QVERIFY(kept->turns().isEmpty());
  }

  // A candidate set aside stays with the app; one taught is a name the next
  // scan knows. Each action on the user's names says what it did and reads
  // the names and the document again.
  void theUsersOwnNames() {
    const auto workbench = opened(kCandidates, u"de"_s, true, false);
    QVERIFY(workbench);
    workbench->openNameReview();
    QCOMPARE(workbench->openPanel(), OpenPanel::names);
    AWAIT_VERIFY2(core_.sent().contains(u"userLists"_s) && core_.sent().contains(u"nameCandidates"_s),
                  qPrintable(core_.sent().join(u", "_s)));
    QStringList words;
    for (const NameCandidate& c : workbench->candidates()) words << c.word();
    QVERIFY2(workbench->candidates().size() >= 2, qPrintable(words.join(u' ')));
    const NameCandidate set = workbench->candidates().first();
    const NameCandidate taught = workbench->candidates().at(1);

    core_.forgetSent();
    workbench->ignoreCandidate(set.word());
    QVERIFY(!workbench->openCandidates().contains(set));
    QCOMPARE(workbench->openCandidates().size(), workbench->candidates().size() - 1);
    QCOMPARE(core_.sent(), QStringList());

    auto teaching = workbench->teachName(taught.word(), taught.family());
    AWAIT_TASK(teaching);
    QVERIFY2(!workbench->trouble(), qPrintable(workbench->trouble().value_or(QString())));
    QVERIFY(!workbench->busy());
    QCOMPARE(core_.sent().first(), u"teachName"_s);
    QVERIFY(core_.sent().contains(u"scan"_s));
    QVERIFY(std::ranges::none_of(workbench->candidates(),
                                 [&](const NameCandidate& c) { return c.word() == taught.word(); }));

    auto added = workbench->addUserName(u"Kowalski"_s, true, UserNameKind::family);
    AWAIT_TASK(added);
    QVERIFY2(!added.result(), qPrintable(added.result().value_or(QString())));
    QCOMPARE(workbench->namesSaid(),
             std::optional(sentences::current().addedValueNamed(messages::theirOwnWord(u"Kowalski"_s))));
    const auto kowalski = std::ranges::find_if(workbench->userNames(),
                                               [](const UserNameRow& row) { return row.name() == u"Kowalski"; });
    QVERIFY(kowalski != workbench->userNames().end());
    QCOMPARE(kowalski->language(), u"de"_s);
    auto cost = workbench->listCost(u"de"_s);
    AWAIT_TASK(cost);
    QVERIFY(cost.result() > 0);

    auto forgotten = workbench->forgetUserName(*kowalski);
    AWAIT_TASK(forgotten);
    QVERIFY2(!forgotten.result(), qPrintable(forgotten.result().value_or(QString())));
    QCOMPARE(workbench->namesSaid(),
             std::optional(sentences::current().forgotValueNamed(messages::theirOwnWord(u"Kowalski"_s))));
    QVERIFY(std::ranges::none_of(workbench->userNames(), [](const UserNameRow& row) { return row.name() == u"Kowalski"; }));

    struct Case {
      bool on;
      QString said;
    };
    const QString list = messages::theirOwnWord(u"de"_s);
    const Case cases[] = {
        {false, sentences::current().profileIsOffNamesRemain(list)},
        {true, sentences::current().profileIsInUseAgain(list)},
    };
    for (const Case& c : cases) {
      auto switched = workbench->setListEnabled(u"de"_s, c.on);
      AWAIT_TASK(switched);
      QVERIFY2(!switched.result(), qPrintable(switched.result().value_or(QString())));
      QCOMPARE(workbench->namesSaid(), std::optional(c.said));
      const auto row = std::ranges::find_if(workbench->userLists(),
                                            [](const UserListRow& r) { return r.language() == u"de"; });
      QVERIFY(row != workbench->userLists().end());
      QCOMPARE(row->enabled(), c.on);
    }

    auto dropped = workbench->forgetList(u"de"_s);
    AWAIT_TASK(dropped);
    QVERIFY2(!dropped.result(), qPrintable(dropped.result().value_or(QString())));
    QVERIFY(workbench->namesSaid());
    QVERIFY(workbench->namesSaid()->contains(list));
    QVERIFY(std::ranges::none_of(workbench->userLists(), [](const UserListRow& r) { return r.language() == u"de"; }));
    auto none = workbench->listCost(u"de"_s);
    AWAIT_TASK(none);
    QCOMPARE(none.result(), 0u);

    workbench->closeNameReview();
    QCOMPARE(workbench->openPanel(), OpenPanel::none);
  }

  // An import says what it did in one line; new names follow their list
  // when it moves.
  void importingAndMovingNames() {
    const auto workbench = opened(kBill, u"sv"_s, true);
    QVERIFY(workbench);
    auto first = workbench->importUserNames(u"name,type\nAnna,given\nBerg,family\n"_s, u"de"_s, std::nullopt);
    AWAIT_TASK(first);
    QVERIFY2(!first.result(), qPrintable(first.result().value_or(QString())));
    QCOMPARE(workbench->namesLanguage(), u"de"_s);

    core_.forgetSent();
    auto second = workbench->importUserNames(
        u"name,type\nAnna,given\nBerg,family\nLars,given\nPeter,given\nMaria,given\n"_s, u"de"_s, std::nullopt);
    AWAIT_TASK(second);
    QVERIFY2(!second.result(), qPrintable(second.result().value_or(QString())));
    QCOMPARE(workbench->namesSaid(), std::optional(u"3 added \u00B7 2 already known \u00B7 0 refused"_s));
    QCOMPARE(core_.sent().first(), u"importUserNames"_s);
    QVERIFY(core_.sent().contains(u"scan"_s));
    QCOMPARE(workbench->userNames().size(), 5);
    QVERIFY(!workbench->busy());

    auto other = workbench->importUserNames(u"name,type\nZoe,given\n"_s, u"fr"_s, std::nullopt);
    AWAIT_TASK(other);
    QCOMPARE(workbench->namesLanguage(), u"fr"_s);

    struct Case {
      QString from, to;
      quint32 moved;
      QString namesLanguageAfter;
    };
    const Case cases[] = {
        {u"de"_s, u"sv"_s, 5, u"fr"_s},  // another list than the one new names go to
        {u"fr"_s, u"es"_s, 1, u"es"_s},  // the list new names go to
    };
    for (const Case& c : cases) {
      auto moved = workbench->moveList(c.from, c.to);
      AWAIT_TASK(moved);
      QVERIFY2(!moved.result(), qPrintable(moved.result().value_or(QString())));
      QCOMPARE(workbench->namesSaid(), std::optional(sentences::current().movedNamesToLanguage(c.moved, c.to.toUpper())));
      QCOMPARE(workbench->namesLanguage(), c.namesLanguageAfter);
    }

    // Refused: said where the names panel reads it, and handed back.
    auto refused = workbench->moveList(u"de"_s, u"Klingon"_s);
    AWAIT_TASK(refused);
    QVERIFY(refused.result());
    QCOMPARE(workbench->namesSaid(), refused.result());
    QCOMPARE(workbench->namesLanguage(), u"es"_s);
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::WorkbenchAskingTest)
#include "workbench_asking_test.moc"
