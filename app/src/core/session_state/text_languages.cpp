#include "core/session_state/text_languages.h"

#include "core/session_state/ground.h"
#include "core/session_state/workbench.h"

#include <QPointer>

#include <utility>

namespace quillet::app::session_state {

std::optional<QString> packForTheNextText(const Ground& ground) {
  if (const std::optional<ConversationRow> open = ground.openSessionRow()) return open->pack();
  if (ground.aSessionWouldBeBorn()) return std::nullopt;
  return appLanguage(ground);
}

// It belongs to the workbench; the ground lives as long as the UI, yet is
// looked at only while it does.
Task<std::optional<QString>> choosePack(Workbench& workbench, Ground& groundGiven, QString pack) {
  const QPointer<Ground> ground(&groundGiven);
  const bool aChange = pack != workbench.pack();
  std::optional<QString> refused = co_await workbench.switchPack(std::move(pack));
  if (aChange && !refused && ground) co_await ground->refresh();
  co_return refused;
}

QString appLanguage(const Ground& ground) {
  return ground.home() ? ground.home()->settings().packId() : QStringLiteral("de");
}

std::optional<QString> theLanguageAFileCarries(const Ground& ground, const std::optional<PayloadSession>& session) {
  if (!session) return std::nullopt;
  const std::optional<ConversationRow> row = ground.rowOfSession(session->number());
  if (!row) return std::nullopt;
  return row->pack();
}

}  // namespace quillet::app::session_state
