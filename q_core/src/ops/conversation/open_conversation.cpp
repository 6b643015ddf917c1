/*
 * Finds a conversation's entry in the vault and turns the open one into the form a payload
 * carries.
 */
#include "ops/conversation/open_conversation.h"

#include <algorithm>

namespace quillet {

// The pointer leads into the vault's own model, so use it before the sessions change and do not
// keep it.
const SessionEntry* conversation_entry(const Vault& vault, std::uint32_t conversation) {
  const VaultModel* model = vault.model();
  if (!model) return nullptr;
  const auto it = std::find_if(model->sessions.begin(), model->sessions.end(),
                               [&](const SessionEntry& s) { return s.number == conversation; });
  return it == model->sessions.end() ? nullptr : &*it;
}

std::optional<PayloadSession> open_session_entry(const Store& store) {
  if (!store.open_conversation) return std::nullopt;
  const SessionEntry* entry = conversation_entry(store.vault, *store.open_conversation);
  if (!entry) return std::nullopt;
  // Number and name are copied, so the result does not depend on the entry afterwards.
  return PayloadSession{entry->number, entry->name};
}

}  // namespace quillet
