/*
 * Manages the lifetime of open documents in the store and their link to the open conversation.
 * Each function does its work in a single locked step. Closing takes a document out of the open
 * ones and either destroys it or, when its keeping failed, moves it to the closed ones still due.
 */
#include "ops/document/open_documents.h"

#include "ops/conversation_entries.h"

namespace quillet {

std::uint32_t open_session(StoreSlot& slot, std::optional<std::string> profile, std::string pack) {
  return slot.run([&](Store& store) {
    const std::uint32_t number = take_number(store.next_document_number);
    store.open_documents.insert_or_assign(
        number, open_bench(number, store.vault.random(), std::move(pack), std::move(profile)));
    return number;
  });
}

Result<void> close_session(StoreSlot& slot, std::uint32_t number) {
  // The step tries what is due first; a keeping that failed again is held,
  // with nothing of the document that only an operation on it would use.
  return slot.run([&](Store& store) -> Result<void> {
    // Extracting the map node lets the same document move to the other map below without being
    // copied; otherwise it is destroyed when the step ends.
    auto closed = store.open_documents.extract(number);
    if (closed.empty()) return fail(invalid_session());
    std::erase(store.keeping_waits, number);
    Bench& bench = closed.mapped();
    if (!bench.keep_failed) return {};
    bench.reveals.clear();
    bench.payloads.clear();
    bench.answers.clear();
    store.closed_while_due.insert(std::move(closed));
    return {};
  });
}

Result<std::uint32_t> session_revision(StoreSlot& slot, std::uint32_t number) {
  return slot.run([&](Store& store) -> Result<std::uint32_t> {
    const Bench* bench = find_bench(store, number);
    if (!bench) return fail(invalid_session());
    return bench->revision;
  });
}

void ensure_session_naming(StoreSlot& slot, std::uint32_t number) {
  slot.run([&](Store& store) {
    if (!store.open_conversation) return;
    Bench* bench = find_bench(store, number);
    // A naming that already has its key is left alone, so calling this again before each
    // protection changes nothing.
    if (!bench || bench->naming.value_key) return;
    if (auto naming = session_naming(store.vault, *store.open_conversation))
      set_token_naming(bench->naming, std::move(*naming));
  });
}

void forget_words_in_session_locked(StoreSlot& slot, const std::vector<std::string>& texts) {
  slot.run([&](Store& store) {
    // Without an open conversation there is nothing to forget the words in, and the call does
    // nothing.
    if (!store.open_conversation) return;
    for (const auto& text : texts)
      (void)unprotect_everywhere_in_session(store.vault, text, *store.open_conversation);
  });
}

}  // namespace quillet
