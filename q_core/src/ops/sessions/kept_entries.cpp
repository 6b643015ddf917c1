/*
 * Finds and removes what a conversation keeps, matching number and kind together so that document
 * 1 and chat 1 are told apart. The lookup works on a record the caller has loaded, and a change
 * made through it reaches the file only when the caller stores that record; dropping does its own
 * load and store.
 */
#include "ops/sessions/kept_entries.h"

#include "ops/sessions/session_store.h"

#include <algorithm>
#include <string>

namespace quillet {

bool is_kept_entry(const KeptEntry& entry, std::uint32_t number, bool chat) {
  return entry.number == number && entry.is_chat == chat;
}

Result<KeptEntry*> find_kept_entry(std::optional<SessionRecord>& record, std::uint32_t conversation,
                                   std::uint32_t number, bool chat) {
  if (!record) return fail(not_found("session " + std::to_string(conversation) + " holds no documents"));
  const auto it = std::find_if(record->kept.begin(), record->kept.end(),
                               [&](const KeptEntry& e) { return is_kept_entry(e, number, chat); });
  if (it == record->kept.end()) return fail(not_found("this session is not holding " + kept_reference_text(chat, number)));
  // Points into the caller's record, so it is valid only until `kept` is resized or the record
  // goes away.
  return &*it;
}

void drop_kept_entry(Store& store, std::uint32_t conversation, std::uint32_t number, KeptKind kind) {
  auto record = load_session(store, conversation);
  if (!record || !*record) return;
  const bool is_chat = kind == KeptKind::Chat;
  const auto removed = std::erase_if(
      (*record)->kept, [&](const KeptEntry& e) { return is_kept_entry(e, number, is_chat); });
  // Without a match the file is not rewritten.
  if (removed > 0) (void)store_session(store, conversation, **record);
}

}  // namespace quillet
