#include "core/session_state/text_languages.h"

#include "core/session_state/ground.h"

namespace quillet::app::session_state {

std::optional<QString> packForTheNextText(const Ground& ground) {
  if (const std::optional<ConversationRow> open = ground.openSessionRow()) return open->pack();
  if (ground.aSessionWouldBeBorn()) return std::nullopt;
  return appLanguage(ground);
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
