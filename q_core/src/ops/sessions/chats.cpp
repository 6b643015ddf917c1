#include "ops/sessions/chats.h"

#include "platform/checked_math.h"
#include "ops/sessions/session_store.h"

#include <algorithm>

namespace quillet {

Result<std::uint32_t> the_open_chat(std::uint32_t conversation, StoreSlot& slot) {
  return slot.run([&](Store& store) -> Result<std::uint32_t> {
    auto loaded = load_session(store, conversation);
    if (!loaded) return fail(std::move(loaded.error()));
    return *loaded ? (*loaded)->current_chat : SessionRecord{}.current_chat;
  });
}

Result<std::uint32_t> end_the_chat(std::uint32_t conversation, StoreSlot& slot) {
  return slot.run([&](Store& store) -> Result<std::uint32_t> {
    auto loaded = load_session(store, conversation);
    if (!loaded) return fail(std::move(loaded.error()));
    SessionRecord record = loaded->value_or(SessionRecord{});
    record.current_chat = saturating_add<std::uint32_t>(record.current_chat, 1);
    if (auto stored = store_session(store, conversation, record); !stored)
      return fail(std::move(stored.error()));
    return record.current_chat;
  });
}

Result<void> renew_chat_on_first_entry(Store& store, std::uint32_t conversation) {
  auto& entered = store.checked_conversations;
  if (std::find(entered.begin(), entered.end(), conversation) != entered.end()) return {};
  auto loaded = load_session(store, conversation);
  if (!loaded) return fail(std::move(loaded.error()));
  if (*loaded) {
    SessionRecord& record = **loaded;
    const bool chat_has_turns = std::any_of(record.turns.begin(), record.turns.end(),
                                            [&](const Turn& t) { return t.chat == record.current_chat; });
    if (chat_has_turns) {
      record.current_chat = saturating_add<std::uint32_t>(record.current_chat, 1);
      if (auto stored = store_session(store, conversation, record); !stored)
        return fail(std::move(stored.error()));
    }
  }
  entered.push_back(conversation);
  return {};
}

}  // namespace quillet
