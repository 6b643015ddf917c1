// How the UI's tests stand in for the core: a ForwardingBridgeApi installed
// in BridgeEntry takes every operation of api.h, keeps its id and hands it on
// (here to nothing, as no library is started: the call fails at once), and a
// test's override gives an answer of its own. Uninstalled, the operations go
// to the client again, which before start-up sends nothing.
#include "bridge_test_support.h"

#include "bridge/api.h"
#include "bridge/bridge_entry.h"
#include "bridge/forwarding_bridge_api.h"
#include "bridge/operation_ids.h"

#include <QTest>

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {
namespace {

// Answers the profiles itself; hands every other operation on.
class ProfilesAnswered : public ForwardingBridgeApi {
public:
  using ForwardingBridgeApi::ForwardingBridgeApi;

  Pending<CallResult<QList<ProfileRow>>> qCoreApiProfiles() const override {
    (void)ForwardingBridgeApi::qCoreApiProfiles();  // kept as sent
    return Pending<CallResult<QList<ProfileRow>>>::done(
        QList<ProfileRow>{ProfileRow(u"p1"_s, u"Clients"_s, {u"de"_s})});
  }
};

// Each test leaves nothing installed behind it.
struct Installed {
  explicit Installed(const BridgeApi& api) { BridgeEntry::installApiForTests(&api); }
  ~Installed() { BridgeEntry::installApiForTests(nullptr); }
};

}  // namespace

class ForwardingBridgeApiTest : public QObject {
  Q_OBJECT

private slots:
  void init() { CallRunner::recordIdsForTests(true); }

  void keepsEveryOperationAndHandsItOn() {
    const ForwardingBridgeApi last;
    const ForwardingBridgeApi first(&last);
    const Installed installed(first);
    const auto closed = api::closeSession(3);
    const auto cell = api::protectCellInLines(3, Span(0, 1), 1, 2, Kind::iban);
    const auto snapshot = api::privacyRulesSnapshot();
    for (const bool done : {closed.isDone(), cell.isDone(), snapshot.isDone()}) QVERIFY(done);
    QCOMPARE(closed.value(), CallResult<void>(std::unexpected(CallFailure::notInitialised())));
    const std::vector<std::int32_t> ids{operation::closeSession, operation::protectCellInLines,
                                        operation::privacyRulesSnapshot};
    QCOMPARE(first.sentIds(), ids);
    QCOMPARE(last.sentIds(), ids);
    QCOMPARE(CallRunner::sentIdsForTests(), std::vector<std::int32_t>{});
  }

  void anOverrideAnswersInsteadOfTheCore() {
    const ProfilesAnswered answering;
    const Installed installed(answering);
    const auto profiles = api::profiles();
    QVERIFY(profiles.isDone());
    QVERIFY(profiles.value());
    QCOMPARE(profiles.value()->size(), 1);
    QCOMPARE(profiles.value()->at(0).name(), u"Clients"_s);
    QCOMPARE(answering.sentIds(), std::vector<std::int32_t>{operation::profiles});
  }

  void uninstalledTheOperationsGoToTheClientAgain() {
    {
      const ForwardingBridgeApi forwarding;
      const Installed installed(forwarding);
      QCOMPARE(BridgeEntry::api(), static_cast<const BridgeApi*>(&forwarding));
    }
    QVERIFY(BridgeEntry::api() == nullptr);
    const auto closed = api::closeSession(3);
    QVERIFY(closed.isDone());
    QCOMPARE(closed.value(), CallResult<void>(std::unexpected(CallFailure::notInitialised())));
    QCOMPARE(CallRunner::sentIdsForTests(), std::vector<std::int32_t>{});
  }
};

}  // namespace quillet::app

QTEST_GUILESS_MAIN(quillet::app::ForwardingBridgeApiTest)
#include "forwarding_bridge_api_test.moc"
