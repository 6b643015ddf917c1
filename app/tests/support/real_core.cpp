/*
 * Brings the core's library up once for a test program, then gives each test function a fresh
 * temporary folder and a clean slate. Calls go through the API object installed in BridgeEntry:
 * the newest front, the older ones behind it, then the recorder, whose ids sent() turns into
 * names. start() has to succeed first, because beginTest() refuses to run without the recorder it
 * makes.
 */
#include "support/real_core.h"

#include "bridge/api.h"
#include "bridge/bridge_entry.h"
#include "bridge/operation_ids.h"

#include "q_bridge_content_hash.h"

#include <QDir>
#include <QTest>
#include <QtDebug>

#include <algorithm>
#include <utility>

namespace quillet::app::testing {

// Hands every call to the core, keeping its id, and the documents opened, so
// that they are closed when the test ends.
class RealCore::Recorder : public ForwardingBridgeApi {
public:
  using ForwardingBridgeApi::ForwardingBridgeApi;

  Pending<CallResult<quint32>> qCoreApiOpenSession(const std::optional<QString>& profile,
                                                   const QString& pack) const override {
    // The pending reply is kept rather than a session id, which does not exist until the core
    // answers; endTest() awaits it.
    auto opened = ForwardingBridgeApi::qCoreApiOpenSession(profile, pack);
    opened_.push_back(opened);
    return opened;
  }

  // Taken: the documents opened since the last take.
  std::vector<Pending<CallResult<quint32>>> takeOpened() { return std::exchange(opened_, {}); }

private:
  mutable std::vector<Pending<CallResult<quint32>>> opened_;
};

namespace {

bool failed(const QString& trouble) {
  qWarning().noquote() << trouble;
  return false;
}

}  // namespace

void pointFoldersAt(const QString& folder) {
  for (const char* name : {"HOME", "XDG_DATA_HOME", "LOCALAPPDATA", "USERPROFILE"})
    qputenv(name, QFile::encodeName(folder));
  qputenv("XDG_DOCUMENTS_DIR", QFile::encodeName(QDir(folder).filePath(QStringLiteral("Documents"))));
}

QString startBridge() {
  CallRunner::checkWholeRepliesForTests(true);
  const auto started = BridgeEntry::init();
  if (!QTest::qWaitFor([&] { return started.isDone(); }, coreWaitMs)) return QStringLiteral("no start");
  if (!started.result()) return started.result().error().message();
  const std::int32_t libraryHash = BridgeEntry::instance().client()->wire().content_hash();
  if (libraryHash != Q_BRIDGE_CONTENT_HASH)
    return QStringLiteral("the library's content hash %1 is not the app's %2")
        .arg(libraryHash)
        .arg(Q_BRIDGE_CONTENT_HASH);
  return {};
}

// Defined here because unique_ptr needs the complete Recorder to destroy it, and the header only
// declares that class.
RealCore::RealCore() = default;

// The entry holds a bare pointer, so it is cleared before the members that own the API objects are
// destroyed.
RealCore::~RealCore() { BridgeEntry::installApiForTests(nullptr); }

bool RealCore::start() {
  // Not even the start-up may look at the real home.
  folder_.emplace();
  if (!folder_->isValid()) return failed(QStringLiteral("no temporary folder: ") + folder_->errorString());
  pointFoldersAt(folder_->path());
  if (const QString trouble = startBridge(); !trouble.isEmpty()) return failed(trouble);
  // Made only after a successful start, so a null recorder_ means the core is not running.
  recorder_ = std::make_unique<Recorder>(BridgeEntry::instance().client());
  return true;
}

bool RealCore::beginTest() {
  if (!recorder_) return failed(QStringLiteral("the core was not started: call start() from initTestCase"));
  // The last test's folder goes only once the core has left it: every
  // operation takes a lock file in the data directory it has.
  auto fresh = std::make_optional<QTemporaryDir>();
  if (!fresh->isValid()) return failed(QStringLiteral("no temporary folder: ") + fresh->errorString());
  pointFoldersAt(fresh->path());
  BridgeEntry::installApiForTests(recorder_.get());
  // As the app starts: the core's own choice of folder, handed back to it.
  const auto chosen = awaited(api::defaultDataDir());
  // Two layers can fail: an empty `chosen` means no reply came, and an empty `*chosen` means the
  // core answered with a failure.
  if (!chosen || !*chosen)
    return failed(QStringLiteral("defaultDataDir: ") + (chosen ? outcomeOf(*chosen) : QStringLiteral("no reply")));
  // The added slash keeps a sibling from passing: with the folder /tmp/a, /tmp/ab/data does not
  // start with /tmp/a/.
  if (!QDir::cleanPath(**chosen).startsWith(QDir::cleanPath(fresh->path()) + u'/'))
    return failed(QStringLiteral("the core's data directory %1 is outside the test's folder").arg(**chosen));
  const auto set = awaited(api::setDataDir(**chosen));
  if (!set || !*set) return failed(QStringLiteral("setDataDir: ") + (set ? outcomeOf(*set) : QStringLiteral("no reply")));
  folder_ = std::move(fresh);
  dataDir_ = **chosen;
  // The two set-up calls above went through the recorder too; dropping them lets the test's own
  // list start empty.
  forgetSent();
  return true;
}

bool RealCore::endTest() {
  bool closed = true;
  if (recorder_) {
    BridgeEntry::installApiForTests(recorder_.get());
    for (const auto& opened : recorder_->takeOpened()) {
      const auto session = awaited(opened);
      if (!session) closed = failed(QStringLiteral("a document's opening never ended"));
      // An opening that the core refused left no session to close, and is not counted as a
      // failure.
      if (!session || !*session) continue;
      // One the test closed itself is no longer there; that is no failure.
      const auto done = awaited(api::closeSession(**session));
      if (!done) closed = failed(QStringLiteral("closing document %1 never ended").arg(**session));
    }
  }
  BridgeEntry::installApiForTests(nullptr);
  fronts_.clear();
  return closed;
}

QString RealCore::folder() const { return folder_ ? folder_->path() : QString(); }

QStringList RealCore::sent() const {
  QStringList names;
  if (!recorder_) return names;
  for (const std::int32_t id : recorder_->sentIds()) {
    const auto operation = std::ranges::find(clientOperations, id, &ClientOperation::id);
    // An id missing from the table still shows up, as its number: 57 would be listed as "57".
    names << (operation == clientOperations.end()
                  ? QString::number(id)
                  : QString::fromLatin1(operation->function.data(), static_cast<qsizetype>(operation->function.size())));
  }
  return names;
}

void RealCore::forgetSent() {
  if (recorder_) recorder_->clearSent();
}

// What the next front hands its calls on to. With A placed before B, a call goes through B, A and
// the recorder, unless one of them answers it.
const BridgeApi* RealCore::top() const {
  if (!fronts_.empty()) return fronts_.back().get();
  return recorder_.get();
}

void RealCore::install(std::unique_ptr<ForwardingBridgeApi> front) {
  BridgeEntry::installApiForTests(front.get());
  fronts_.push_back(std::move(front));
}

void RealCoreTestCase::initTestCase() { QVERIFY(core_.start()); }

void RealCoreTestCase::init() { QVERIFY(core_.beginTest()); }

void RealCoreTestCase::cleanup() { QVERIFY(core_.endTest()); }

}  // namespace quillet::app::testing
