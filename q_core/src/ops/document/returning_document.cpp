/*
 * Finds an open document by number and hands its text to the restore step within one slot run.
 */
#include "ops/document/returning_document.h"

#include "ops/document/open_documents.h"

#include <string>

namespace quillet {

Result<ReturnedText> returning_document(StoreSlot& slot, std::uint32_t number) {
  ensure_session_naming(slot, number);
  return slot.run([&](Store& store) -> Result<ReturnedText> {
    const Bench* bench = find_bench(store, number);
    if (!bench) return fail(invalid_session());
    // A copy, since the restore receives the whole store that owns the bench.
    const std::string text = bench->text;
    return restore_returned_text(store, text);
  });
}

}  // namespace quillet
