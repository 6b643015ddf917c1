#include "ops/token_rows.h"

#include "text/trim.h"
#include "ops/open_documents.h"

#include <string_view>
#include <unordered_set>

namespace quillet {
namespace {

// Views of the tokens, which outlive the set: a long document has a hundred
// thousand places, and copying each token into a tree cost more than the rows.
using TokenSet = std::unordered_set<std::string_view>;

}  // namespace

std::vector<std::string> distinct_tokens(const std::vector<Protection>& protections) {
  std::vector<std::string> kept;
  TokenSet seen;
  seen.reserve(protections.size());
  for (const auto& p : protections)
    if (seen.insert(p.token).second) kept.push_back(p.token);
  return kept;
}

std::vector<TokenRow> token_rows(const Bench& bench) {
  TokenSet wanted;
  wanted.reserve(bench.protections.size());
  for (const auto& p : bench.protections) wanted.insert(p.token);
  if (bench.text.empty() && !is_blank(bench.safe_request))
    wanted.insert(bench.request_tokens.begin(), bench.request_tokens.end());
  std::vector<TokenRow> rows;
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
