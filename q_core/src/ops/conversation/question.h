// Stand-in for setting the question that goes with an open document: the
// question is taken as typed, and every spelling already protected in the
// document is protected in it under its token. The scan of the question
// itself comes with the conversations of the chat, which replace this.
#pragma once

#include "types/api_error.h"
#include "ops/document_views.h"
#include "ops/store.h"

#include <cstdint>
#include <string>

namespace quillet {

inline constexpr std::string_view kAlreadyProtectedReason = "already protected in this document";

// Raises the document's revision and the store's; persists the document.
Result<QuestionView> set_question(StoreSlot& slot, std::uint32_t document, std::string request);

}  // namespace quillet
