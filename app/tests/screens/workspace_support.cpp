/*
 * Builds a shown workspace in steps: a Ground, then, when wanted, a session with its document and
 * Workbench, then the screen over both. Each step waits on the event loop, and the first that
 * fails ends the build with null or nothing. KeptSettings stands apart: keep() belongs before a
 * test's change, putBack() after it.
 */
#include "workspace_support.h"

#include "controls_support.h"
#include "open_documents_support.h"
#include "support/core_replies.h"

#include "bridge/api.h"
#include "bridge/settings_copies.h"

#include <QTest>

namespace quillet::app::testing {

std::unique_ptr<Workbench> aDocument(const QString& text, const QString& pack, bool answered) {
  const auto session = awaited(api::openSession(std::nullopt, pack));
  // The outer check catches a reply that never came, the inner one a call that failed.
  if (!session || !*session) return nullptr;
  if (!text.isEmpty()) {
    const auto imported =
        awaited(api::importDocument(**session, QStringLiteral("letter.txt"), text.toUtf8(), DocumentKind::txt));
    if (!imported || !*imported) return nullptr;
  }
  if (answered && !answerEveryWaitingWord(**session)) return nullptr;
  return aWorkbenchThatRead(**session, pack);
}

std::unique_ptr<Ground> aGround() {
  auto ground = std::make_unique<Ground>();
  auto refreshed = ground->refresh();
  // A refresh can end without a home, so being done is not enough.
  if (!QTest::qWaitFor([&] { return refreshed.isDone(); }, coreWaitMs) || !ground->home()) return nullptr;
  return ground;
}

std::optional<OpenWorkspace> aWorkspace(WorkspaceOn on) {
  OpenWorkspace open;
  open.ground = aGround();
  if (!open.ground) return std::nullopt;
  if (on.document) {
    open.workbench = aDocument(on.text, on.pack, on.answered);
    if (!open.workbench) return std::nullopt;
  }
  // The screen gets the Ground by reference and the Workbench as a plain pointer, null without a
  // document. Both live on the heap, so moving OpenWorkspace out leaves their addresses valid.
  open.screen = std::make_unique<WorkspaceScreen>(quillet::testing::catalogueOf(on.language), *open.ground,
                                                  open.workbench.get(), WorkspaceActions{}, std::move(on.parts));
  if (on.language == QStringLiteral("ar")) open.screen->setLayoutDirection(Qt::RightToLeft);
  open.screen->resize(on.width, 720);
  open.screen->show();
  if (!QTest::qWaitForWindowExposed(open.screen.get())) return std::nullopt;
  return open;
}

bool KeptSettings::keep() {
  // A second call must not replace the first copy with settings the test has changed since.
  if (settings_) return true;
  const auto home = awaited(api::homeSnapshot());
  if (!home || !*home) return false;
  settings_ = (*home)->settings();
  return true;
}

bool KeptSettings::putBack() const {
  // Nothing kept means nothing to restore, which counts as success.
  if (!settings_) return true;
  const auto saved = awaited(api::saveSettings(withLayout(*settings_, {})));
  return saved && *saved;
}

}  // namespace quillet::app::testing
