/*
 * Moves an open document's tokens over to a conversation's naming. take_conversation_naming looks
 * up the naming and the document, notes the conversation on the bench and hands over to
 * rename_tokens_to_conversation. That one lets the token table work out pairs of old and new
 * tokens, then applies the same map to the protections, reveals, request and answer page. Both
 * change the bench in place.
 */
#include "ops/document/bringing.h"

#include "platform/checked_math.h"
#include "tokens/adopt_token_naming.h"
#include "tokens/token_text.h"
#include "ops/conversation_entries.h"
#include "ops/store.h"

#include <map>
#include <string>
#include <string_view>

namespace quillet {
namespace {

using Renames = std::map<std::string, std::string, std::less<>>;

void rename(std::string& token, const Renames& renames) {
  if (const auto it = renames.find(token); it != renames.end()) token = it->second;
}

// All at once, so that a new text that equals another old one is not renamed
// a second time.
std::string renamed_text(std::string_view text, const Renames& renames) {
  // With A renamed to B and B to C, "A B" becomes "B C": tokens are looked up in the old text
  // only, and the output is not searched again.
  std::string out;
  std::size_t at = 0;
  for (const auto& span : find_tokens(text)) {
    out.append(text.substr(at, span.start - at));
    const std::string_view token = text.substr(span.start, span.end - span.start);
    const auto it = renames.find(token);
    out.append(it != renames.end() ? std::string_view(it->second) : token);
    at = span.end;
  }
  out.append(text.substr(at));
  return out;
}

}  // namespace

std::uint32_t rename_tokens_to_conversation(Bench& bench, TokenNaming naming) {
  const auto pairs = bench.tokens.change_all(
      [&](TokenTable& table) { return adopt_token_naming(table, bench.naming, std::move(naming)); });
  if (pairs.empty()) return 0;
  const Renames renames(pairs.begin(), pairs.end());
  for (auto& p : bench.protections) rename(p.token, renames);
  // Map keys cannot be changed in place, so the reveals are built anew under the new tokens.
  std::map<std::string, TokenReveal, std::less<>> reveals;
  for (auto& [token, reveal] : bench.reveals) {
    const auto it = renames.find(token);
    reveals.insert_or_assign(it != renames.end() ? it->second : token, reveal);
  }
  bench.reveals = std::move(reveals);
  for (auto& token : bench.request_tokens) rename(token, renames);
  for (auto& p : bench.request_protections) rename(p.token, renames);
  bench.safe_request = renamed_text(bench.safe_request, renames);
  // Asked before the rename below: afterwards the token holds its new text and could no longer be
  // looked up by its old one.
  const bool answer_page_moved = bench.answer_page_token && renames.contains(*bench.answer_page_token);
  if (bench.answer_page_token) rename(*bench.answer_page_token, renames);
  bench.payloads.clear();
  raise_revision(bench);
  // Five pairs with the answer-page token among them count as 4. The list is not empty here, so
  // the subtraction cannot wrap.
  return saturated_count(pairs.size() - (answer_page_moved ? 1 : 0));
}

std::optional<std::uint32_t> take_conversation_naming(Store& store, std::uint32_t conversation,
                                                      std::optional<std::uint32_t> document) {
  auto naming = session_naming(store.vault, conversation);
  if (!naming || !document) return std::nullopt;
  Bench* bench = find_bench(store, *document);
  if (!bench) return 0u;
  // Named for this conversation from now on, it is kept here, also by a
  // retry after a keeping that failed before it recorded where it went.
  bench->keeping_into = conversation;
  return rename_tokens_to_conversation(*bench, std::move(*naming));
}

}  // namespace quillet
