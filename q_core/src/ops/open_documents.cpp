/*
 * Adds documents to the store and drops them, and after a change carries a document's protected
 * words into the vault and the document into its conversation. The functions taking a StoreSlot do
 * their work inside slot.run; persist_bench takes the Store itself, for a caller already inside
 * such a step, and persist_bench_locked wraps it for the others. close_session and
 * session_revision answer an unknown number with the invalid-session error.
 */
#include "ops/open_documents.h"

#include "ops/conversation/keeping.h"
#include "ops/conversation/returned_text.h"
#include "ops/conversation_entries.h"

namespace quillet {
namespace {

// Every token's value but the answer page's marker, which is no word of the
// user's and must not be offered as one.
std::vector<ProtectedWord> protected_words(const Bench& bench) {
  std::vector<ProtectedWord> words;
  for (const auto& [token, entry] : bench.tokens) {
    if (entry.value == kAnswerPageValue) continue;
    words.push_back({entry.value, entry.kind, token});
  }
  return words;
}

// A locked vault remembers nothing, and that is no failure.
Result<void> remember_words(Vault& vault, const Bench& bench) {
  auto remembered = remember_protected_words(vault, protected_words(bench));
  if (!remembered && !remembered.error().is<api_error::VaultLocked>()) return fail(remembered.error());
  return {};
}

}  // namespace

std::uint32_t open_session(StoreSlot& slot, std::optional<std::string> profile, std::string pack) {
  return slot.run([&](Store& store) {
    // The number is both the map key and an argument of the new bench, so it is taken before
    // either is made.
    const std::uint32_t number = take_number(store.next_document_number);
    store.open_documents.insert_or_assign(
        number, open_bench(number, store.vault.random(), std::move(pack), std::move(profile)));
    return number;
  });
}

Result<void> close_session(StoreSlot& slot, std::uint32_t number) {
  return slot.run([&](Store& store) -> Result<void> {
    if (store.open_documents.erase(number) == 0) return fail(invalid_session());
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

bool persist_bench(Store& store, std::uint32_t number) {
  const Bench* bench = find_bench(store, number);
  if (bench && bench->naming.value_key) {
    // A failure here returns before keep_in_session, so the conversation's entry is not brought up
    // to date either. A bench without a value key skips this step and goes straight to the
    // keeping.
    if (auto remembered = remember_words(store.vault, *bench); !remembered) {
      set_last_error(store, remembered.error());
      return false;
    }
  }
  auto kept = keep_in_session(store, number);
  // Success passes nullopt, so an error from an earlier operation does not stay behind as the last
  // one.
  set_last_error(store, kept ? std::nullopt : std::optional<ApiError>(kept.error()));
  return kept.has_value();
}

bool persist_bench_locked(StoreSlot& slot, std::uint32_t number) {
  return slot.run([&](Store& store) { return persist_bench(store, number); });
}

void ensure_session_naming(StoreSlot& slot, std::uint32_t number) {
  slot.run([&](Store& store) {
    if (!store.open_conversation) return;
    Bench* bench = find_bench(store, number);
    if (!bench || bench->naming.value_key) return;
    if (auto naming = session_naming(store.vault, *store.open_conversation))
      set_token_naming(bench->naming, std::move(*naming));
  });
}

void forget_words_in_session_locked(StoreSlot& slot, const std::vector<std::string>& texts) {
  slot.run([&](Store& store) {
    if (!store.open_conversation) return;
    // The result is dropped so that one text that fails does not keep the later ones from their
    // turn.
    for (const auto& text : texts)
      (void)unprotect_everywhere_in_session(store.vault, text, *store.open_conversation);
  });
}

}  // namespace quillet
