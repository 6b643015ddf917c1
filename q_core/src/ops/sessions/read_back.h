// Reading a file that came back, such as a protected PDF that went out:
// every token in it that an open document or a conversation of the vault
// can account for is restored. Nothing is kept and no revision moves.
#pragma once

#include "types/api_error.h"
#include "types/kinds.h"
#include "ops/sessions/returned_text.h"
#include "ops/store.h"

#include <cstddef>
#include <span>

namespace quillet {

// The file is read outside the locks, Arabic in display forms allowed; the
// restore runs in one locked step. The refusals of reading a document.
Result<ReturnedText> read_a_document_that_came_back(StoreSlot& slot,
                                                    std::span<const std::byte> bytes,
                                                    DocumentKind kind);

}  // namespace quillet
