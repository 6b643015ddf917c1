/*
 * Searches the document for the new spelling, adds it to the token's entry and protects the free
 * places found under that token. The outer operation then stores the document in a step of its
 * own.
 */
#include "ops/document/token_alias.h"

#include "platform/checked_math.h"
#include "text/word_search.h"
#include "ops/document/protections.h"
#include "ops/document/keeping.h"
#include "ops/store.h"

namespace quillet {

Result<std::uint32_t> add_alias_locked(StoreSlot& slot, std::uint32_t session, std::string_view token,
                                       std::string spelling) {
  return slot.run([&](Store& store) -> Result<std::uint32_t> {
    Bench* bench = find_bench(store, session);
    if (!bench) return fail(invalid_session());
    // The search must come first, because the next line moves the spelling away.
    const std::vector<ByteSpan> places = find_ignoring_case(bench->text, spelling);
    if (!add_token_alias(bench->tokens, token, std::move(spelling))) return fail(api_error::UnknownToken{});
    // The lookup is not checked because the alias was just added to this entry, so the token is in
    // the table.
    const TokenEntry& entry = bench->tokens.find(token)->second;
    // New places take over the token's own kind, scope, source and detail. They share a single act
    // number, so one undo takes them all back together.
    const ProtectAs as{entry.kind, entry.scope, entry.source, entry.detail, take_number(bench->next_act), true};
    const std::size_t added = protect_free_places(bench->protections, places, std::string(token), as);
    if (added > 0) raise_revision(*bench);
    return saturated_count(added);
  });
}

Result<std::uint32_t> add_alias(StoreSlot& slot, std::uint32_t session, std::string_view token,
                                std::string spelling) {
  auto added = add_alias_locked(slot, session, token, std::move(spelling));
  if (added || added.error().is<api_error::UnknownToken>()) persist_bench_locked(slot, session);
  return added;
}

}  // namespace quillet
