// Beginning a conversation from the workspace, or entering one: it opens,
// and the open document named with the call is brought in (its tokens take
// the conversation's naming) and kept there. At most one conversation is
// open; the core's messages call it a session.
#pragma once

#include "types/api_error.h"
#include "ops/sessions/conversations.h"
#include "ops/store.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace quillet {

// Begins a conversation and opens it, bringing the named document into it.
// Each, refused, leaves open the conversation open before.
Result<ConversationRow> conversation_begin(std::string_view name,
                                           std::optional<std::uint32_t> document,
                                           StoreSlot& slot = process_store());
Result<ConversationRow> conversation_enter(std::uint32_t conversation,
                                           std::optional<std::uint32_t> document,
                                           StoreSlot& slot = process_store());

// Makes the conversation the open one, bringing the named document into it.
// Inside a step.
Result<ConversationRow> conversation_enter(Store& store, std::uint32_t conversation,
                                           std::optional<std::uint32_t> document);

}  // namespace quillet
