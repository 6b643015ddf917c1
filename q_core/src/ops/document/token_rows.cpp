/*
 * Collects the tokens that protected places use and joins them with the token table to make the
 * panel's rows. distinct_tokens is the smaller piece, which undo, unprotect and rescan use for
 * their counts and lists.
 */
#include "ops/document/token_rows.h"

#include "text/trim.h"
#include "text/view_set.h"
#include "ops/store.h"

namespace quillet {

std::vector<std::string> distinct_tokens(const std::vector<Protection>& protections) {
  ViewSet seen(protections.size());
  for (const auto& p : protections) seen.insert(p.token);
  // The strings are copies, so the result outlives the protections it was read from.
  return {seen.items().begin(), seen.items().end()};
}

std::vector<TokenRow> token_rows(const Bench& bench) {
  ViewSet wanted(bench.tokens.size());
  for (const auto& p : bench.protections) wanted.insert(p.token);
  if (bench.text.empty() && !is_blank(bench.safe_request))
    for (const auto& token : bench.request_tokens) wanted.insert(token);
  std::vector<TokenRow> rows;
  rows.reserve(wanted.size());
  // Walking the table instead of the wanted set gives the rows their order. It also means that a
  // wanted token without an entry gets no row, and an entry no place uses is skipped.
  for (const auto& [token, entry] : bench.tokens) {
    if (!wanted.contains(token)) continue;
    rows.push_back({token, entry.kind, entry.scope, entry.source, entry.decided_by_you, entry.detail});
  }
  return rows;
}

Result<std::vector<TokenRow>> list_tokens(StoreSlot& slot, std::uint32_t number) {
  return slot.run([&](Store& store) -> Result<std::vector<TokenRow>> {
    const Bench* bench = find_bench(store, number);
    if (!bench) return fail(invalid_session());
    return token_rows(*bench);
  });
}

}  // namespace quillet
