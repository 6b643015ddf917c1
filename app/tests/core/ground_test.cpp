// Ground on the real core: what one refresh reads in a fresh data directory,
// with the vault locked and unlocked; a conversation whose file, kept
// documents or turns are refused listed with why; that a failure keeps what
// was read before it, says the core's error in the current language and
// reports any other; the readings of kinds and languages; the provider and
// conversation methods as they reach the core; and a Ground deleted while it
// waits.
#include "core/session_state/ground.h"

#include "core/kind_labels.h"
#include "core/messages.h"
#include "core/sentences.h"
#include "open_documents_support.h"
#include "support/damaged_files.h"
#include "support/keeps_connections.h"
#include "support/real_core.h"
#include "support/sentences.h"

#include "bridge/api.h"
#include "bridge/settings_copies.h"

#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {
namespace {

const QString kPassphrase = u"a passphrase of some length"_s;

const QStringList kHomeAlone{u"homeSnapshot"_s, u"languages"_s, u"vaultSnapshot"_s};

// A refresh while the vault is unlocked, up to its conversations' rows.
QStringList unlockedRefresh() {
  return kHomeAlone + QStringList{u"privacyRulesSnapshot"_s, u"conversations"_s, u"conversationOpen"_s};
}

// Answers one operation with a failure of the test's choosing instead of the
// core; hands every other on.
class FailsTheVaultSnapshot : public ForwardingBridgeApi {
public:
  using ForwardingBridgeApi::ForwardingBridgeApi;
  std::optional<CallFailure> failure;

  Pending<CallResult<VaultSnapshot>> qCoreApiVaultSnapshot() const override {
    if (!failure) return ForwardingBridgeApi::qCoreApiVaultSnapshot();
    return failedAtOnce<VaultSnapshot>(*failure);
  }
};

// Keeps the names conversations were begun with.
class KeepsBegunNames : public ForwardingBridgeApi {
public:
  using ForwardingBridgeApi::ForwardingBridgeApi;
  mutable QStringList names;

  Pending<CallResult<ConversationRow>> qCoreApiConversationBegin(const QString& name,
                                                                 std::optional<quint32> session) const override {
    names << name;
    return ForwardingBridgeApi::qCoreApiConversationBegin(name, session);
  }
};

// Gives the home snapshot with kind rows of the test's own.
class KindRowsOfItsOwn : public ForwardingBridgeApi {
public:
  using ForwardingBridgeApi::ForwardingBridgeApi;
  QList<KindRow> kinds;

  Pending<CallResult<HomeSnapshot>> qCoreApiHomeSnapshot() const override {
    Pending<CallResult<HomeSnapshot>> answer;
    ForwardingBridgeApi::qCoreApiHomeSnapshot().then(
        QCoreApplication::instance(), [answer, kinds = kinds](const CallResult<HomeSnapshot>& home) {
          if (!home) return answer.complete(home);
          answer.complete(HomeSnapshot(home->revision(), home->vaultState(), home->identities(), home->values(),
                                       home->profiles(), home->packs(), home->providers(), home->settings(), kinds));
        });
    return answer;
  }
};

// Answers the kept documents of one conversation, or its turns, with a
// failure of the test's choosing; hands every other call on.
class FailsOneConversation : public ForwardingBridgeApi {
public:
  using ForwardingBridgeApi::ForwardingBridgeApi;
  quint32 conversation = 0;
  std::optional<CallFailure> failure;
  bool theTurns = false;

  Pending<CallResult<QList<KeptRow>>> qCoreApiKeptDocuments(quint32 number) const override {
    if (!failure || theTurns || number != conversation) return ForwardingBridgeApi::qCoreApiKeptDocuments(number);
    return failedAtOnce<QList<KeptRow>>(*failure);
  }
  Pending<CallResult<QList<TurnRow>>> qCoreApiConversationTurns(quint32 number,
                                                                std::optional<quint32> session) const override {
    if (!failure || !theTurns || number != conversation) {
      return ForwardingBridgeApi::qCoreApiConversationTurns(number, session);
    }
    return failedAtOnce<QList<TurnRow>>(*failure);
  }
};

// Holds the core's reply to one operation until the test lets it through.
class HoldsAReply : public ForwardingBridgeApi {
public:
  using ForwardingBridgeApi::ForwardingBridgeApi;

  // "homeSnapshot" or "keptDocuments", from its next call on.
  void hold(const QString& operation) {
    held_ = operation;
    home_.reset();
    kept_.reset();
    heldHome_ = {};
    heldKept_ = {};
  }
  // The core has answered the held call.
  bool answered() const {
    if (held_ == u"homeSnapshot") return home_ && home_->isDone();
    return kept_ && kept_->isDone();
  }
  void letThrough() const {
    if (held_ == u"homeSnapshot") heldHome_.complete(home_->value());
    else heldKept_.complete(kept_->value());
  }

  Pending<CallResult<HomeSnapshot>> qCoreApiHomeSnapshot() const override {
    home_ = ForwardingBridgeApi::qCoreApiHomeSnapshot();
    return held_ == u"homeSnapshot" ? heldHome_ : *home_;
  }
  Pending<CallResult<QList<KeptRow>>> qCoreApiKeptDocuments(quint32 conversation) const override {
    kept_ = ForwardingBridgeApi::qCoreApiKeptDocuments(conversation);
    return held_ == u"keptDocuments" ? heldKept_ : *kept_;
  }

private:
  QString held_;
  mutable std::optional<Pending<CallResult<HomeSnapshot>>> home_;
  mutable std::optional<Pending<CallResult<QList<KeptRow>>>> kept_;
  Pending<CallResult<HomeSnapshot>> heldHome_;
  Pending<CallResult<QList<KeptRow>>> heldKept_;
};

// Holds the core's reply to the first home snapshot asked for once armed;
// every later call goes through.
class HoldsTheFirstHome : public ForwardingBridgeApi {
public:
  using ForwardingBridgeApi::ForwardingBridgeApi;

  void arm() { armed_ = true; }
  bool answered() const { return fromCore_ && fromCore_->isDone(); }
  void letThrough() const { toApp_.complete(fromCore_->value()); }

  Pending<CallResult<HomeSnapshot>> qCoreApiHomeSnapshot() const override {
    auto fromCore = ForwardingBridgeApi::qCoreApiHomeSnapshot();
    if (!std::exchange(armed_, false)) return fromCore;
    fromCore_ = fromCore;
    return toApp_;
  }

private:
  mutable bool armed_ = false;
  mutable std::optional<Pending<CallResult<HomeSnapshot>>> fromCore_;
  Pending<CallResult<HomeSnapshot>> toApp_;
};

}  // namespace

class GroundTest : public testing::RealCoreTestCase {
  Q_OBJECT

  // An unlocked vault holding one conversation with a document kept in it.
  // Its number, or nothing when a step failed (the test has failed then).
  std::optional<quint32> aVaultWithAConversation() {
    const auto created = testing::awaited(api::vaultCreateWithPassphrase(kPassphrase));
    if (!created || !*created) return std::nullopt;
    const auto session = testing::awaited(api::openSession(std::nullopt, u"en"_s));
    if (!session || !*session) return std::nullopt;
    const auto row = testing::awaited(api::conversationBegin(u"Rent"_s, **session));
    if (!row || !*row) return std::nullopt;
    const auto imported = testing::awaited(
        api::importDocument(**session, u"letter.txt"_s, "Dear Anna Schneider,\nthe rent is due.\n", DocumentKind::txt));
    if (!imported || !*imported) return std::nullopt;
    return (*row)->id();
  }

  // Two conversations of the unlocked vault, "Rent" and "Lease", each with a
  // document kept in it and, when `asked`, an exchange; their numbers, 0
  // where a step failed.
  std::pair<quint32, quint32> rentAndLease(bool asked) {
    std::pair<quint32, quint32> numbers{0, 0};
    for (const auto& [name, number] :
         {std::pair{u"Rent"_s, &numbers.first}, std::pair{u"Lease"_s, &numbers.second}}) {
      const auto session = testing::awaited(api::openSession(std::nullopt, u"en"_s));
      if (!session || !*session) return numbers;
      const auto row = testing::awaited(api::conversationBegin(name, **session));
      const auto read = testing::awaited(api::importDocument(
          **session, name + u".txt"_s, "Dear Anna Schneider,\nthe rent is due.\n", DocumentKind::txt));
      if (!row || !*row || !read || !*read) return numbers;
      if (asked && !testing::anExchange(**session, u"When is the rent due?"_s)) return numbers;
      *number = (*row)->id();
    }
    return numbers;
  }

private slots:
  void cleanup() {
    RealCoreTestCase::cleanup();
    sentences::theSentencesAreNow(QLocale(QLocale::English));
  }

  void aFreshDataDirectory() {
    Ground ground;
    QSignalSpy changed(&ground, &Ground::changed);
    auto refreshed = ground.refresh();
    AWAIT_TASK(refreshed);

    QCOMPARE(changed.count(), 1);
    QCOMPARE(core_.sent(), kHomeAlone);
    QVERIFY(ground.home());
    QCOMPARE(ground.home()->vaultState(), VaultState::absent);
    QVERIFY(ground.vault());
    QCOMPARE(ground.vault()->vaultState(), VaultState::absent);
    QVERIFY(!ground.rules());
    QVERIFY2(!ground.trouble(), qPrintable(ground.trouble().value_or(QString())));
    QVERIFY(!ground.languages().isEmpty());
    QVERIFY(ground.sessions().isEmpty());
    QVERIFY(ground.keptBySession().isEmpty());
    QVERIFY(ground.turnsBySession().isEmpty());
    QVERIFY(!ground.openConversation());
    QVERIFY(!ground.vaultUnlocked());
    QVERIFY(!ground.aSessionWouldBeBorn());
    // The kind names every screen reads come with it.
    QVERIFY(!ground.home()->kinds().isEmpty());
    QCOMPARE(kindRows(), ground.home()->kinds());
    const KindRow& first = ground.home()->kinds().first();
    QCOMPARE(kindName(first.kind()), first.name());
  }

  void aLockedVaultShowsNoConversations() {
    const auto conversation = aVaultWithAConversation();
    QVERIFY(conversation);
    Ground ground;
    auto unlocked = ground.refresh();
    AWAIT_TASK(unlocked);
    QVERIFY(ground.vaultUnlocked());
    QVERIFY(ground.rules());
    QVERIFY(ground.rowOfSession(*conversation));
    QCOMPARE(ground.openConversation(), conversation);
    QCOMPARE(ground.openSessionRow()->name(), u"Rent"_s);
    QVERIFY(!ground.aSessionWouldBeBorn());
    QCOMPARE(ground.keptBySession().value(*conversation).size(), 1);

    core_.forgetSent();
    QSignalSpy changed(&ground, &Ground::changed);
    auto locked = ground.lockVault();
    AWAIT_TASK(locked);
    QVERIFY2(locked.result(), qPrintable(testing::outcomeOf(locked.result())));
    QCOMPARE(core_.sent(), QStringList{u"vaultLock"_s} + kHomeAlone);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(ground.home()->vaultState(), VaultState::locked);
    QVERIFY(ground.sessions().isEmpty());
    QVERIFY(!ground.rules());
    QVERIFY(!ground.openConversation());
    QVERIFY(ground.keptBySession().isEmpty());
    QVERIFY(ground.turnsBySession().isEmpty());
    QVERIFY(!ground.rowOfSession(*conversation));
  }

  // Turns are read only where there is something to read them against.
  void turnsOnlyForConversationsWithExchangesAndKeptDocuments() {
    const auto withDocument = aVaultWithAConversation();
    QVERIFY(withDocument);
    const auto documentSession = testing::awaited(api::openSession(std::nullopt, u"en"_s));
    QVERIFY(documentSession && *documentSession);
    AWAIT_VALUE(entered, api::conversationEnter(*withDocument, **documentSession));
    Q_UNUSED(entered);
    QVERIFY(testing::anExchange(**documentSession, u"When is the rent due?"_s));

    AWAIT_VALUE(empty, api::openSession(std::nullopt, u"en"_s));
    AWAIT_VALUE(bare, api::conversationBegin(u"No document"_s, empty));
    QVERIFY(testing::anExchange(empty, u"What is a deposit?"_s));
    AWAIT_VALUE(another, api::openSession(std::nullopt, u"en"_s));
    AWAIT_VALUE(silent, api::conversationBegin(u"Nothing asked"_s, another));

    Ground ground;
    core_.forgetSent();
    auto refreshed = ground.refresh();
    AWAIT_TASK(refreshed);
    QVERIFY2(!ground.trouble(), qPrintable(ground.trouble().value_or(QString())));

    const auto withDocumentRow = ground.rowOfSession(*withDocument);
    const auto bareRow = ground.rowOfSession(bare.id());
    QVERIFY(withDocumentRow && bareRow && ground.rowOfSession(silent.id()));
    QVERIFY(withDocumentRow->exchanges() >= 1);
    QVERIFY(bareRow->exchanges() >= 1);
    QCOMPARE(ground.keptBySession().keys(), (QList<quint32>{*withDocument, bare.id(), silent.id()}));
    QVERIFY(ground.keptBySession().value(bare.id()).isEmpty());
    QCOMPARE(ground.turnsBySession().keys(), QList<quint32>{*withDocument});
    QVERIFY(!ground.turnsBySession().value(*withDocument).isEmpty());
    QCOMPARE(core_.sent().count(u"conversationTurns"_s), 1);
  }

  // A conversation whose file the core cannot read (three bytes flipped while
  // the vault was shut) is listed with why, in its own name, and hides
  // nothing of the others: their kept documents are read whole. A defect
  // while reading one still fails the picture, which keeps what it had.
  void aConversationThatCannotBeReadHidesOnlyItself() {
    AWAIT_VALUE(created, api::vaultCreateWithPassphrase(kPassphrase));
    Q_UNUSED(created);
    // The damaged one first, as the core lists them.
    const auto [rent, lease] = rentAndLease(false);
    QVERIFY(rent && lease);
    AWAIT_DONE(api::vaultLock());
    QVERIFY(testing::flipBytes(testing::sessionFile(core_.dataDir(), rent)));
    AWAIT_VALUE(unlocked, api::vaultUnlockWithPassphrase(kPassphrase));
    Q_UNUSED(unlocked);

    Ground ground;
    auto refreshed = ground.refresh();
    AWAIT_TASK(refreshed);
    QVERIFY2(!ground.trouble(), qPrintable(ground.trouble().value_or(QString())));
    QVERIFY(ground.rowOfSession(rent) && ground.rowOfSession(lease));
    QCOMPARE(ground.keptBySession().value(lease).size(), 1);
    QVERIFY(!ground.keptBySession().contains(rent));
    QVERIFY(!ground.turnsBySession().contains(rent));
    QCOMPARE(ground.unreadBySession().keys(), QList<quint32>{rent});
    QCOMPARE(ground.unreadBySession().value(rent), testing::english().sessionUnreadable(testing::isolated(u"Rent"_s)));

    auto& fails = core_.putInFront<FailsOneConversation>();
    fails.conversation = lease;
    fails.failure = CallFailure::bridgePanic(u"the worker fell over"_s);
    const auto kept = ground.keptBySession();
    const auto unread = ground.unreadBySession();
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(u"refreshing.*the worker fell over"_s));
    auto broken = ground.refresh();
    AWAIT_TASK(broken);
    QVERIFY(!ground.trouble());
    QCOMPARE(ground.keptBySession(), kept);
    QCOMPARE(ground.unreadBySession(), unread);
  }

  // A conversation whose kept documents or whose turns the core refuses is
  // listed with why, in its own name, and the other is read whole.
  void aConversationRefusedIsListedWithWhy() {
    AWAIT_VALUE(created, api::vaultCreateWithPassphrase(kPassphrase));
    Q_UNUSED(created);
    const auto [rent, lease] = rentAndLease(true);
    QVERIFY(rent && lease);
    const AppLocalizations& english = testing::english();
    const QString unreadable = english.sessionUnreadable(testing::isolated(u"Rent"_s));
    struct Case {
      const char* name;
      bool theTurns;
      ApiError error;
      QString said;
    };
    const Case cases[] = {
        {"its kept documents refused", false, ApiError(ApiError_VaultAuthenticationFailed()), unreadable},
        {"its turns refused", true, ApiError(ApiError_VaultAuthenticationFailed()), unreadable},
        {"its turns refused, the vault locked", true, ApiError(ApiError_VaultLocked()),
         messages::humanMessage(english, ApiError(ApiError_VaultLocked()))},
    };
    auto& fails = core_.putInFront<FailsOneConversation>();
    fails.conversation = rent;
    for (const Case& c : cases) {
      fails.theTurns = c.theTurns;
      fails.failure = CallFailure(c.error);
      Ground ground;
      auto refreshed = ground.refresh();
      AWAIT_TASK(refreshed);
      QVERIFY2(!ground.trouble(), qPrintable(ground.trouble().value_or(QString())));
      QVERIFY2(ground.rowOfSession(rent) && ground.rowOfSession(lease), c.name);
      QVERIFY2(!ground.keptBySession().contains(rent), c.name);
      QVERIFY2(!ground.turnsBySession().contains(rent), c.name);
      QCOMPARE(ground.unreadBySession().keys(), QList<quint32>{rent});
      QCOMPARE(ground.unreadBySession().value(rent), c.said);
      QCOMPARE(ground.keptBySession().value(lease).size(), 1);
      QVERIFY2(!ground.turnsBySession().value(lease).isEmpty(), c.name);
    }
  }

  // What was read before the failure is new, the rest as it was; the core's
  // error is the trouble in the language of the moment; any other failure
  // is reported and leaves the trouble alone. One notification each time.
  void aFailedRefreshKeepsWhatItRead() {
    Ground ground;
    auto& fails = core_.putInFront<FailsTheVaultSnapshot>();
    fails.failure = CallFailure(ApiError(ApiError_VaultChangedElsewhere()));
    QSignalSpy changed(&ground, &Ground::changed);

    sentences::theSentencesAreNow(QLocale(u"ar"_s));
    auto first = ground.refresh();
    AWAIT_TASK(first);
    QCOMPARE(changed.count(), 1);
    QVERIFY(ground.home());
    QVERIFY(!ground.languages().isEmpty());
    QVERIFY(!ground.vault());
    const QString arabic = messages::humanMessage(testing::catalogueOf(u"ar"_s), *fails.failure);
    QCOMPARE(ground.trouble(), std::optional(arabic));
    QCOMPARE(core_.sent(), (QStringList{u"homeSnapshot"_s, u"languages"_s}));

    fails.failure.reset();
    sentences::theSentencesAreNow(QLocale(QLocale::English));
    auto second = ground.refresh();
    AWAIT_TASK(second);
    QCOMPARE(changed.count(), 2);
    QVERIFY(!ground.trouble());
    QVERIFY(ground.vault());
    const VaultSnapshot before = *ground.vault();

    // Something changes in the vault, then a refresh breaks down reading it.
    AWAIT_VALUE(created, api::vaultCreateWithPassphrase(kPassphrase));
    Q_UNUSED(created);
    fails.failure = CallFailure::bridgePanic(u"the worker fell over"_s);
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(u"refreshing.*the worker fell over"_s));
    auto third = ground.refresh();
    AWAIT_TASK(third);
    QCOMPARE(changed.count(), 3);
    QCOMPARE(ground.home()->vaultState(), VaultState::unlocked);
    QCOMPARE(*ground.vault(), before);
    QVERIFY(!ground.trouble());
  }

  void theReadingsOfKindsAndLanguages() {
    Ground ground;
    QCOMPARE(ground.nameOfKind(Kind::iban), u"\u2026"_s);
    QCOMPARE(ground.languageName(u"de"_s), u"DE"_s);

    auto& rows = core_.putInFront<KindRowsOfItsOwn>();
    rows.kinds = {KindRow(Kind::person, u"Person"_s, false), KindRow(Kind::iban, u"IBAN"_s, false),
                  KindRow(Kind::person, u"Someone"_s, false)};
    auto refreshed = ground.refresh();
    AWAIT_TASK(refreshed);
    struct Case {
      Kind kind;
      QString name;
    };
    const Case kinds[] = {
        {Kind::iban, u"IBAN"_s},
        {Kind::person, u"Person"_s},  // the first row of the kind
        {Kind::email, u"\u2026"_s},   // no row
    };
    for (const Case& c : kinds) QVERIFY2(ground.nameOfKind(c.kind) == c.name, qPrintable(c.name));

    QVERIFY(!ground.languages().isEmpty());
    for (const LanguageRow& row : ground.languages()) {
      QCOMPARE(ground.languageName(row.code()), row.name());
      QCOMPARE(ground.hasRules(row.code()), row.hasRules());
    }
    for (const QString& unknown : {u"xx"_s, u"pt-br"_s, QString()}) {
      QCOMPARE(ground.languageName(unknown), unknown.toUpper());
      QVERIFY(!ground.hasRules(unknown));
    }
  }

  // The address and model are trimmed, blanks sent as absent; a refusal
  // is handed back, neither kept nor notified.
  void connectingAndForgettingAProvider() {
    Ground ground;
    auto first = ground.refresh();
    AWAIT_TASK(first);
    auto& keeps = core_.putInFront<testing::KeepsConnections>();
    QSignalSpy changed(&ground, &Ground::changed);

    core_.forgetSent();
    auto refused = ground.connect(u"http://example.com/v1"_s, u""_s, u"openai"_s, u""_s);
    AWAIT_TASK(refused);
    QVERIFY(refused.result());
    QVERIFY(!refused.result()->isEmpty());
    QCOMPARE(core_.sent(), QStringList{u"connectProvider"_s});
    QCOMPARE(changed.count(), 0);
    QVERIFY(!ground.trouble());

    core_.forgetSent();
    auto connected = ground.connect(u"   "_s, u" sk-test "_s, u"openai"_s, u" \t"_s);
    AWAIT_TASK(connected);
    QVERIFY2(!connected.result(), qPrintable(connected.result().value_or(QString())));
    QCOMPARE(keeps.sent.size(), 2u);
    QCOMPARE(keeps.sent[0].address, std::optional(u"http://example.com/v1"_s));
    const auto& blank = keeps.sent[1];
    QCOMPARE(blank.provider, u"openai"_s);
    QCOMPARE(blank.credential, u" sk-test "_s);
    QCOMPARE(blank.address, std::nullopt);
    QCOMPARE(blank.model, std::nullopt);
    QCOMPARE(core_.sent(), QStringList{u"connectProvider"_s} + kHomeAlone);
    QCOMPARE(changed.count(), 1);
    const auto isOpenai = [](const ProviderFact& p) { return p.id() == u"openai"; };
    const auto openai = std::ranges::find_if(ground.home()->providers(), isOpenai);
    QVERIFY(openai != ground.home()->providers().end());
    QVERIFY(openai->connected());

    auto trimmed = ground.connect(u"  http://127.0.0.1:9/v1 "_s, u""_s, u"deepseek"_s, u" deepseek-flash "_s);
    AWAIT_TASK(trimmed);
    QCOMPARE(keeps.sent.back().address, std::optional(u"http://127.0.0.1:9/v1"_s));
    QCOMPARE(keeps.sent.back().model, std::optional(u"deepseek-flash"_s));

    // Held for this run, not in the data directory: undone here.
    for (const QString& provider : {u"openai"_s, u"deepseek"_s}) {
      auto forgotten = ground.forget(provider);
      AWAIT_TASK(forgotten);
      QVERIFY2(!forgotten.result(), qPrintable(forgotten.result().value_or(QString())));
    }
    const auto again = std::ranges::find_if(ground.home()->providers(), isOpenai);
    QVERIFY(!again->connected());
  }

  // The first name is in the UI's language; the name it keeps is in the
  // language the conversation is read with.
  void aConversationTheAppNamesItself() {
    AWAIT_VALUE(created, api::vaultCreateWithPassphrase(kPassphrase));
    Q_UNUSED(created);
    AWAIT_VALUE(session, api::openSession(std::nullopt, u"de"_s));
    Ground ground;
    auto first = ground.refresh();
    AWAIT_TASK(first);
    QCOMPARE(ground.home()->settings().language(), u"en"_s);
    QVERIFY(ground.aSessionWouldBeBorn());

    auto& keeps = core_.putInFront<KeepsBegunNames>();
    core_.forgetSent();
    auto begun = ground.beginSessionItNames(session);
    AWAIT_TASK(begun);
    QVERIFY2(begun.result(), qPrintable(ground.trouble().value_or(QString())));
    QCOMPARE(keeps.names, QStringList{u"Session"_s});
    QCOMPARE(core_.sent(), (QStringList{u"conversationBegin"_s, u"conversationRename"_s} + unlockedRefresh()
                            + QStringList{u"keptDocuments"_s}));
    const auto row = ground.openSessionRow();
    QVERIFY(row);
    QCOMPARE(row->pack(), std::optional(u"de"_s));
    QCOMPARE(row->name(), u"Sitzung %1"_s.arg(row->id()));
    QVERIFY(!ground.aSessionWouldBeBorn());
  }

  // The conversation methods change the core and read the picture again;
  // on the core's error they keep its sentence.
  void theConversationMethods() {
    const auto conversation = aVaultWithAConversation();
    QVERIFY(conversation);
    Ground ground;
    QSignalSpy changed(&ground, &Ground::changed);

    auto renamed = ground.renameSession(*conversation, u"Lease"_s);
    AWAIT_TASK(renamed);
    QCOMPARE(ground.rowOfSession(*conversation)->name(), u"Lease"_s);
    auto packed = ground.setSessionPack(*conversation, u"sv"_s);
    AWAIT_TASK(packed);
    QVERIFY(packed.result());
    QCOMPARE(ground.rowOfSession(*conversation)->pack(), std::optional(u"sv"_s));
    const KeptRow kept = ground.keptBySession().value(*conversation).first();
    auto keptRenamed = ground.renameKept(*conversation, kept.number(), kept.chat(), u"The letter"_s);
    AWAIT_TASK(keptRenamed);
    QVERIFY2(!keptRenamed.result(), qPrintable(keptRenamed.result().value_or(QString())));
    QCOMPARE(ground.keptBySession().value(*conversation).first().name(), u"The letter"_s);
    QVERIFY(!ground.trouble());
    const int notified = changed.count();

    core_.forgetSent();
    auto missing = ground.setSessionPack(999, u"sv"_s);
    AWAIT_TASK(missing);
    QVERIFY(!missing.result());
    QCOMPARE(core_.sent(), QStringList{u"conversationSetPack"_s});
    QVERIFY(ground.trouble());
    QCOMPARE(changed.count(), notified + 1);
    auto entered = ground.enterSession(999, std::nullopt);
    AWAIT_TASK(entered);
    QCOMPARE(entered.result(), std::nullopt);

    AWAIT_VALUE(session, api::openSession(std::nullopt, u"en"_s));
    auto begun = ground.beginSession(u"Deposit"_s, session);
    AWAIT_TASK(begun);
    QVERIFY2(begun.result(), qPrintable(ground.trouble().value_or(QString())));
    QCOMPARE(ground.openSessionRow()->name(), u"Deposit"_s);
    auto back = ground.enterSession(*conversation, std::nullopt);
    AWAIT_TASK(back);
    QVERIFY2(back.result(), qPrintable(ground.trouble().value_or(QString())));
    QCOMPARE(ground.openConversation(), conversation);

    auto forgotten = ground.forgetSession(*conversation);
    AWAIT_TASK(forgotten);
    QCOMPARE(forgotten.result(), std::optional(u"Lease"_s));
    QVERIFY(!ground.rowOfSession(*conversation));
    QVERIFY(!ground.trouble());
  }

  // An edit of the vault reads the picture and the search again, the rules
  // once, and tells the screens once; a refused one says why.
  void editingTheVault() {
    AWAIT_VALUE(created, api::vaultCreateWithPassphrase(kPassphrase));
    Q_UNUSED(created);
    Ground ground;
    auto first = ground.refresh();
    AWAIT_TASK(first);

    core_.forgetSent();
    QSignalSpy changed(&ground, &Ground::changed);
    auto edited = ground.vaultEdit(api::createEntity(EntityKind::person, u"Anna Schneider"_s, std::nullopt));
    AWAIT_TASK(edited);
    QVERIFY2(!edited.result(), qPrintable(edited.result().value_or(QString())));
    QCOMPARE(core_.sent(), QStringList{u"createEntity"_s} + unlockedRefresh() + QStringList{u"searchVault"_s});
    QCOMPARE(changed.count(), 1);
    QCOMPARE(ground.found().size(), 1);
    QCOMPARE(ground.found().first().name(), u"Anna Schneider"_s);

    auto searched = ground.searchVaultFor(u"nobody of that name"_s);
    AWAIT_TASK(searched);
    QCOMPARE(ground.query(), u"nobody of that name"_s);
    QVERIFY(ground.found().isEmpty());

    auto refused = ground.vaultEdit(api::deleteEntity(12345));
    AWAIT_TASK(refused);
    QVERIFY(refused.result());
    QCOMPARE(ground.trouble(), refused.result());

    auto locked = ground.lockVault();
    AWAIT_TASK(locked);
    auto read = ground.readVault();
    AWAIT_TASK(read);
    QVERIFY(ground.found().isEmpty());
    QVERIFY(!ground.rules());
  }

  // What a call of its own made in the vault is counted once the vault is
  // read again, as the search lists it.
  void readingTheVaultCountsWhatWasMade() {
    AWAIT_VALUE(created, api::vaultCreateWithPassphrase(kPassphrase));
    Q_UNUSED(created);
    Ground ground;
    auto first = ground.refresh();
    AWAIT_TASK(first);
    QCOMPARE(ground.vault()->identities(), 0u);
    AWAIT_VALUE(made, api::createEntity(EntityKind::person, u"Anna Schneider"_s, std::nullopt));
    AWAIT_VALUE(value, api::setValue(made, std::nullopt, Kind::person, u"Anna Schneider"_s, Policy::always));
    Q_UNUSED(value);
    QSignalSpy changed(&ground, &Ground::changed);
    auto read = ground.readVault();
    AWAIT_TASK(read);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(ground.found().size(), 1);
    QCOMPARE(ground.vault()->identities(), 1u);
    QCOMPARE(ground.vault()->values(), 1u);
  }

  void savingTheSettings() {
    Ground ground;
    auto first = ground.refresh();
    AWAIT_TASK(first);
    const Settings settings = ground.home()->settings();
    const Settings changedOne(settings.originalPanePercent(), !settings.columnsInStep(), settings.safeColumnOpen(),
                              settings.reviewPanelWide(), settings.scanOnImport(), settings.revealSeconds(),
                              settings.autoLockMinutes(), settings.packId(), settings.language(),
                              settings.firstRunCompleted(), settings.thisRunOnly(), settings.vaultLocation());
    core_.forgetSent();
    auto saved = ground.saveConfig(changedOne);
    AWAIT_TASK(saved);
    QVERIFY2(!saved.result(), qPrintable(saved.result().value_or(QString())));
    QCOMPARE(core_.sent(), QStringList{u"saveSettings"_s} + kHomeAlone);
    QCOMPARE(ground.home()->settings().columnsInStep(), !settings.columnsInStep());
  }

  // A reading begun before a change whose answer lands after the change's own
  // reading must not leave the old picture standing.
  void aReadingBegunEarlierNeverLandsLast() {
    Ground ground;
    auto first = ground.refresh();
    AWAIT_TASK(first);
    const Settings settings = ground.home()->settings();
    const Settings flipped = withLayout(settings, {.columnsInStep = !settings.columnsInStep()});
    auto& holds = core_.putInFront<HoldsTheFirstHome>();
    holds.arm();
    auto early = ground.refresh();
    AWAIT_VERIFY(holds.answered());

    auto saved = ground.saveConfig(flipped);
    const auto keptByTheCore = [&] {
      const auto now = testing::awaited(api::homeSnapshot());
      return now && *now && (*now)->settings().columnsInStep() != settings.columnsInStep();
    };
    AWAIT_VERIFY(keptByTheCore());
    holds.letThrough();
    AWAIT_TASK(saved);
    AWAIT_TASK(early);
    QCOMPARE(ground.home()->settings().columnsInStep(), !settings.columnsInStep());
  }

  // The reply lands after the Ground is gone: nothing of it runs, nothing
  // more is sent, and the frames are freed (the sanitizers would say).
  void aGroundDeletedWhileItWaits() {
    const auto conversation = aVaultWithAConversation();
    QVERIFY(conversation);
    auto& holds = core_.putInFront<HoldsAReply>();
    for (const QString& stage : {u"homeSnapshot"_s, u"keptDocuments"_s}) {
      holds.hold(stage);
      auto* ground = new Ground;
      QSignalSpy changed(ground, &Ground::changed);
      core_.forgetSent();
      auto refreshed = ground->refresh();
      AWAIT_VERIFY(holds.answered());
      QCOMPARE(core_.sent().last(), stage);
      const QStringList sent = core_.sent();

      delete ground;
      holds.letThrough();
      QVERIFY(refreshed.isAbandoned());
      QVERIFY(!refreshed.isDone());
      QCoreApplication::processEvents();
      QCOMPARE(core_.sent(), sent);
      QCOMPARE(changed.count(), 0);
    }
  }
};

}  // namespace quillet::app

QTEST_GUILESS_MAIN(quillet::app::GroundTest)
#include "ground_test.moc"
