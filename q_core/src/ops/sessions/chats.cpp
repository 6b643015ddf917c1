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

namespace {

// A conversation entered before in this run keeps its chat, but its file may
// have changed since this process last read or wrote it (damaged, or written
// by another instance): it is read again then, and refused when it cannot be,
// so that nothing is kept into a file no keeping can open.
Result<void> read_again_if_changed(Store& store, std::uint32_t conversation) {
  auto unchanged = session_file_unchanged(store, conversation);
  if (!unchanged) return fail(std::move(unchanged.error()));
  if (*unchanged) return {};
  auto loaded = load_session(store, conversation);
  if (!loaded) return fail(std::move(loaded.error()));
  return {};
}

}  // namespace

Result<void> renew_chat_on_first_entry(Store& store, std::uint32_t conversation) {
  auto& entered = store.checked_conversations;
  if (std::find(entered.begin(), entered.end(), conversation) != entered.end())
    return read_again_if_changed(store, conversation);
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
