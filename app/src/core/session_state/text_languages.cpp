#include "core/session_state/text_languages.h"

#include "bridge/api.h"
#include "core/session_state/ground.h"
#include "core/session_state/workbench.h"

#include <utility>

namespace quillet::app::session_state {

std::optional<QString> packForTheNextText(const Ground& ground) {
  if (const std::optional<ConversationRow> open = ground.openSessionRow()) return open->pack();
  if (ground.aSessionWouldBeBorn()) return std::nullopt;
  return appLanguage(ground);
}

// It belongs to the workbench; the ground follows the core's answer on its
// own, so that a document closed meanwhile does not leave it unread.
Task<std::optional<QString>> choosePack(Workbench& workbench, Ground& ground, QString pack) {
  if (pack == workbench.pack()) co_return std::nullopt;
  const Pending<CallResult<RescanOutcome>> switching = api::switchPack(workbench.session(), pack);
  ground.followPackChoice(switching).detach();
  co_return co_await workbench.switchPack(std::move(pack), switching);
}

QString appLanguage(const Ground& ground) {
  return ground.home() ? ground.home()->settings().packId() : QStringLiteral("de");
}

std::optional<QString> theLanguageAFileCarries(const Workbench& workbench) {
  if (workbench.pack().isEmpty()) return std::nullopt;
  return workbench.pack();
}

}  // namespace quillet::app::session_state
