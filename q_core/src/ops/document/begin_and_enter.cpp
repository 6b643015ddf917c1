#include "ops/document/begin_and_enter.h"

#include "ops/document/keeping.h"
#include "ops/sessions/session_name.h"
#include "ops/sessions/conversations.h"

namespace quillet {

Result<ConversationRow> conversation_begin(std::string_view name,
                                           std::optional<std::uint32_t> document, StoreSlot& slot) {
  auto normalised = session_name(name);
  if (!normalised) return fail(std::move(normalised.error()));
  return slot.run([&](Store& store) -> Result<ConversationRow> {
    const std::optional<std::uint32_t> before = store.open_conversation;
    auto row = begin_session(store, std::move(*normalised), document);
    if (!row) {
      // Refused, it must not stand in the way of the documents to come; its
      // entry stays listed. The core's own begin leaves its conversation
      // open: a keeping tried again at every step would begin one more each time.
      store.open_conversation = before;
      return row;
    }
    row->moved = bring_document_into_conversation(store, row->number, document);
    return row;
  });
}

Result<ConversationRow> conversation_enter(Store& store, std::uint32_t conversation,
                                           std::optional<std::uint32_t> document) {
  auto row = open_conversation_row(store, conversation);
  if (!row) return row;
  row->moved = bring_document_into_conversation(store, conversation, document);
  row->exchanges = count_exchanges(store, conversation);
  return row;
}

Result<ConversationRow> conversation_enter(std::uint32_t conversation,
                                           std::optional<std::uint32_t> document, StoreSlot& slot) {
  return slot.run([&](Store& store) { return conversation_enter(store, conversation, document); });
}

}  // namespace quillet
