// The harness every app test stands on: each test function has a folder of
// its own that holds every per-user folder and the core's data directory,
// sees the operations that reached the core in order, may put a stand-in in
// front, and leaves no document open and no stand-in behind. The functions
// run in order, each looking at what the one before it left.
#include "support/real_core.h"

#include "bridge/api.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {
namespace {

// Answers the profiles itself, in the core's place.
class ProfilesOfItsOwn : public ForwardingBridgeApi {
public:
  using ForwardingBridgeApi::ForwardingBridgeApi;
  Pending<CallResult<QList<ProfileRow>>> qCoreApiProfiles() const override {
    return Pending<CallResult<QList<ProfileRow>>>::done(QList<ProfileRow>{ProfileRow(u"p1"_s, u"Stand-in"_s, {})});
  }
};

bool inside(const QString& path, const QString& folder) {
  return QDir::cleanPath(path).startsWith(QDir::cleanPath(folder) + u'/');
}

}  // namespace

class RealCoreTest : public QObject {
  Q_OBJECT

  testing::RealCore core_;
  QString earlierFolder_;
  std::optional<quint32> earlierSession_;

private slots:
  void initTestCase() { QVERIFY(core_.start()); }
  void init() { QVERIFY(core_.beginTest()); }
  void cleanup() { QVERIFY(core_.endTest()); }

  void everyFolderOfTheUserIsInTheTestsOwn() {
    const QString folder = core_.folder();
    QVERIFY(QFileInfo(folder).isDir());
    for (const char* name : {"HOME", "XDG_DATA_HOME", "LOCALAPPDATA", "USERPROFILE"})
      QVERIFY2(QDir(qEnvironmentVariable(name)) == QDir(folder), name);
    QCOMPARE(qEnvironmentVariable("XDG_DOCUMENTS_DIR"), QDir(folder).filePath(u"Documents"_s));
    QCOMPARE(core_.dataDir(), QDir(folder).filePath(u"Quillet"_s));
    AWAIT_VALUE(documents, api::defaultDocumentsDir());
    QVERIFY2(inside(documents, folder), qPrintable(documents));
    for (const auto location : {QStandardPaths::HomeLocation, QStandardPaths::AppDataLocation,
                                QStandardPaths::DocumentsLocation})
      QVERIFY2(inside(QStandardPaths::writableLocation(location) + u"/x"_s, folder),
               qPrintable(QStandardPaths::writableLocation(location)));

    // What the core writes lands there.
    AWAIT_VALUE(created, api::vaultCreateWithPassphrase(u"a passphrase of some length"_s));
    Q_UNUSED(created);
    QVERIFY(QFileInfo::exists(QDir(core_.dataDir()).filePath(u"vault.qv"_s)));
    AWAIT_VALUE(session, api::openSession(std::nullopt, u"en"_s));
    earlierFolder_ = folder;
    earlierSession_ = session;
    QCOMPARE(core_.sent(), (QStringList{u"defaultDocumentsDir"_s, u"vaultCreateWithPassphrase"_s, u"openSession"_s}));
  }

  void theNextTestBeginsAfresh() {
    QVERIFY(earlierSession_);
    QVERIFY(core_.folder() != earlierFolder_);
    QVERIFY(!QFileInfo::exists(earlierFolder_));
    QCOMPARE(core_.sent(), QStringList());
    AWAIT_VALUE(home, api::homeSnapshot());
    QCOMPARE(home.vaultState(), VaultState::absent);
    // Closed when the test that opened it ended.
    AWAIT_API_ERROR(closed, api::workspaceSnapshot(*earlierSession_), ApiError_InvalidSession);
    QCOMPARE(core_.sent(), (QStringList{u"homeSnapshot"_s, u"workspaceSnapshot"_s}));
    core_.forgetSent();
    QCOMPARE(core_.sent(), QStringList());
  }

  void aStandInAnswersInTheCoresPlace() {
    core_.putInFront<ProfilesOfItsOwn>();
    AWAIT_VALUE(profiles, api::profiles());
    QCOMPARE(profiles.size(), 1);
    QCOMPARE(profiles.first().name(), u"Stand-in"_s);
    AWAIT_VALUE(home, api::homeSnapshot());
    Q_UNUSED(home);
    // Only what reached the core.
    QCOMPARE(core_.sent(), QStringList{u"homeSnapshot"_s});
  }

  void theStandInIsGoneInTheNextTest() {
    AWAIT_API_ERROR(locked, api::profiles(), ApiError_VaultLocked);
    QCOMPARE(core_.sent(), QStringList{u"profiles"_s});
  }
};

}  // namespace quillet::app

QTEST_GUILESS_MAIN(quillet::app::RealCoreTest)
#include "real_core_test.moc"
