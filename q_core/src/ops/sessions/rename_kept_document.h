// Renaming a document or chat kept in a conversation. The next keep of the
// same open document writes the document's own name into the entry again.
#pragma once

#include "types/api_error.h"
#include "ops/store.h"

#include <cstdint>
#include <string_view>

namespace quillet {

// The name is tidied as a conversation's name is, before the step; a blank
// one is refused with inputRefused. notFound when the conversation has no
// record or no entry of that number and kind. One locked step.
Result<void> rename_kept_document(std::uint32_t conversation, std::uint32_t number, bool chat,
                                  std::string_view name, StoreSlot& slot = process_store());

}  // namespace quillet
