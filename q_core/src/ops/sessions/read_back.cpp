/*
 * Parses the returned bytes before entering the slot, so a refused file never starts a step, then
 * restores the tokens of the extracted text inside one.
 */
#include "ops/sessions/read_back.h"

#include "documents/read_document.h"

namespace quillet {

Result<ReturnedText> read_a_document_that_came_back(StoreSlot& slot,
                                                    std::span<const std::byte> bytes,
                                                    DocumentKind kind) {
  auto read = read_document(bytes, kind, /*allow_display_forms=*/true);
  if (!read) return fail(read.error());
  return slot.run([&](Store& store) { return restore_returned_text(store, read->text); });
}

}  // namespace quillet
