// The request of an open document: the question as typed, kept beside its
// protected form, the tokens that form uses and the protected places. Setting
// it protects it at once and keeps the document in its conversation.
#pragma once

#include "types/api_error.h"
#include "ops/bench.h"
#include "ops/document/document_views.h"
#include "ops/store.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

// One protection of the request per mark that carries a token; a mark that
// is empty or whose offsets are not on characters of `request` gives none.
std::vector<Protection> request_protections_from_marks(std::string_view request,
                                                       const std::vector<Mark>& marks);

// Raises the document's revision and the store's. The marks count UTF-16
// units of the request as typed, not of its protected form.
Result<QuestionView> set_question(StoreSlot& slot, std::uint32_t document, std::string request);

// The request as it leaves, without marks.
Result<QuestionView> question(StoreSlot& slot, std::uint32_t document);

}  // namespace quillet
