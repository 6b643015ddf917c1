/*
 * Pairs the open conversation's number with its name in the vault, giving none when no
 * conversation is open or its entry cannot be found.
 */
#include "ops/sessions/open_conversation.h"

#include "ops/sessions/session_store.h"

namespace quillet {

std::optional<PayloadSession> open_session_entry(const Store& store) {
  if (!store.open_conversation) return std::nullopt;
  const SessionEntry* entry = session_entry(store.vault, *store.open_conversation);
  if (!entry) return std::nullopt;
  return PayloadSession{entry->number, entry->name};
}

}  // namespace quillet
