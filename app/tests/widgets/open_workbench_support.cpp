/*
 * Builds what the band tests stand on: a session opened on the core, with or without a document
 * imported into it, then a Workbench made over that session and read until its snapshot is there.
 * Each step waits for its reply, and the first that fails ends the building with null, or false
 * for the vault.
 */
#include "open_workbench_support.h"

#include "support/core_replies.h"

#include "bridge/api.h"

#include <QTest>
#include <QVBoxLayout>

namespace quillet::app::testing {

namespace {

std::unique_ptr<Workbench> read(quint32 session, const QString& pack) {
  auto workbench = std::make_unique<Workbench>(pack, std::nullopt, session);
  auto reading = workbench->readTheScanThatArrivedWithIt();
  if (!QTest::qWaitFor([&] { return reading.isDone(); }, coreWaitMs)) return nullptr;
  // A reading can be done and still leave no snapshot, which counts as a failure too.
  if (!workbench->snapshot()) return nullptr;
  return workbench;
}

}  // namespace

std::unique_ptr<Workbench> aWorkbenchOver(const QString& text, const QString& pack, const QString& name) {
  const auto session = awaited(api::openSession(std::nullopt, pack));
  if (!session || !*session) return nullptr;
  const auto imported = awaited(api::importDocument(**session, name, text.toUtf8(), DocumentKind::txt));
  if (!imported || !*imported) return nullptr;
  return read(**session, pack);
}

std::unique_ptr<Workbench> aWorkbenchWithNothingIn(const QString& pack) {
  const auto session = awaited(api::openSession(std::nullopt, pack));
  if (!session || !*session) return nullptr;
  return read(**session, pack);
}

bool aLockedVault(const QString& passphrase) {
  const auto made = awaited(api::vaultCreateWithPassphrase(passphrase));
  if (!made || !*made) return false;
  const auto locked = awaited(api::vaultLock());
  return locked && *locked;
}

// The layout makes the window the widget's parent, and the stretch below takes the spare height,
// so the widget is not pulled to 600 pixels.
InAWindow::InAWindow(QWidget* widget, int width) {
  auto* column = new QVBoxLayout(&window);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(widget);
  column->addStretch(1);
  window.resize(width, 600);
}

bool InAWindow::shown() {
  window.show();
  return QTest::qWaitForWindowExposed(&window);
}

}  // namespace quillet::app::testing
