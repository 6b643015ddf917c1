// The app's tests run on the real core: the libq_bridge.so of the same build,
// started once per test program, and for every test function a data
// directory of its own in a fresh temporary folder, with every per-user
// folder the core or Qt may look in (HOME, XDG_DATA_HOME, XDG_DOCUMENTS_DIR,
// LOCALAPPDATA, USERPROFILE) pointing inside it, so that nothing touches the
// real home. No mock of the core: a test sees which operations reached it,
// in order, and may put a stand-in of its own in front for one answer.
//
//   class GroundTest : public testing::RealCoreTestCase {
//     Q_OBJECT
//   private slots:
//     void aFreshHome() {
//       Ground ground;
//       auto refreshed = ground.refresh();
//       AWAIT_TASK(refreshed);
//       QCOMPARE(core_.sent(), (QStringList{u"homeSnapshot"_s, u"languages"_s, u"vaultSnapshot"_s}));
//     }
//   };
//
// Calls the test makes itself are awaited with AWAIT_VALUE, AWAIT_DONE and
// AWAIT_API_ERROR (core_replies.h). What the core holds for the whole run
// rather than in its data directory (a provider connected while no vault is
// open, settings saved without one) stays for the program's later tests, as
// it would in one run of the app: a test that makes such a change undoes it.
#pragma once

#include "support/core_replies.h"

#include "bridge/bridge_api.h"
#include "bridge/forwarding_bridge_api.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

namespace quillet::app::testing {

// Points every folder the core or Qt may take for the user's own at
// `folder`, and the documents folder at `folder`/Documents.
void pointFoldersAt(const QString& folder);

// Starts the bridge on the built library, with every reply read to its last
// byte, and checks that the library's content hash is the app's. Empty on
// success, else what failed.
QString startBridge();

class RealCore {
public:
  RealCore();
  ~RealCore();
  RealCore(const RealCore&) = delete;
  RealCore& operator=(const RealCore&) = delete;

  // From initTestCase: starts the library for the program. A failure is
  // written to the test's log.
  bool start();
  // From init: a fresh folder, the per-user folders inside it, the core's
  // default data directory there made its data directory, and the
  // operations recorded from here on.
  bool beginTest();
  // From cleanup: closes every document the test opened and takes away the
  // stand-ins it put in front.
  bool endTest();

  // The test function's folder, and the core's data directory inside it.
  QString folder() const;
  QString dataDir() const { return dataDir_; }

  // The operations that reached the core since the test function began (or
  // since forgetSent), by their names in api::, in order.
  QStringList sent() const;
  void forgetSent();

  // Puts a ForwardingBridgeApi of the test's own in front of the core until
  // endTest: its overrides keep what a test wants to see of a call or answer
  // in the core's place; what it hands on goes to the core and is in sent()
  // (an answer of its own is not). Front must take the next BridgeApi as its
  // only constructor argument (`using ForwardingBridgeApi::ForwardingBridgeApi;`).
  template <class Front>
  Front& putInFront() {
    auto front = std::make_unique<Front>(top());
    Front& placed = *front;
    install(std::move(front));
    return placed;
  }

private:
  class Recorder;

  const BridgeApi* top() const;
  void install(std::unique_ptr<ForwardingBridgeApi> front);

  std::unique_ptr<Recorder> recorder_;
  std::vector<std::unique_ptr<ForwardingBridgeApi>> fronts_;
  std::optional<QTemporaryDir> folder_;
  QString dataDir_;
};

// The fixture of a test class on the real core: the library started once for
// the program, and each test function between beginTest and endTest. A class
// that needs more around its functions declares its own init or cleanup slot
// and calls this one's from it.
class RealCoreTestCase : public QObject {
  Q_OBJECT

protected:
  RealCore core_;

protected slots:
  void initTestCase();
  void init();
  void cleanup();
};

}  // namespace quillet::app::testing
