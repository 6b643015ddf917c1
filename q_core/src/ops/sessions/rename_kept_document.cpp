/*
 * Renames a kept document or chat by loading the conversation's record, changing the entry in
 * place and storing the whole record within one step, after the name has been tidied and checked
 * outside it.
 */
#include "ops/sessions/rename_kept_document.h"

#include "ops/sessions/session_name.h"
#include "ops/sessions/session_store.h"
#include "ops/sessions/kept_entries.h"

namespace quillet {

Result<void> rename_kept_document(std::uint32_t conversation, std::uint32_t number, bool chat,
                                  std::string_view name, StoreSlot& slot) {
  auto normalised = session_name(name);
  if (!normalised) return fail(normalised.error());
  return slot.run([&](Store& store) -> Result<void> {
    auto loaded = load_session(store, conversation);
    if (!loaded) return fail(loaded.error());
    auto entry = find_kept_entry(*loaded, conversation, number, chat);
    if (!entry) return fail(entry.error());
    (*entry)->name = std::move(*normalised);
    // The entry points into this record, so the new name is already in what is written.
    return store_session(store, conversation, **loaded);
  });
}

}  // namespace quillet
