// The open document's text as it reads once it has come back: every token
// whose value the core can find is put back, and the record tells how many
// came back, which stay tokens and which conversations they came from.
#pragma once

#include "types/api_error.h"
#include "ops/sessions/returned_text.h"
#include "ops/store.h"

#include <cstdint>

namespace quillet {

// Gives the document the open conversation's naming first (its outcome is
// not looked at), then restores a copy of its text in a locked step of its
// own. Fails only with invalidSession; raises no revision.
Result<ReturnedText> returning_document(StoreSlot& slot, std::uint32_t number);

}  // namespace quillet
