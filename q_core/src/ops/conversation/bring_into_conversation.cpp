/*
 * Moves a document's tokens to a conversation's naming. The token table is renamed first, and the
 * resulting pairs of old and new texts then drive every other place in the bench that holds a
 * token. All of it has to happen within one step, since a place left with an old text would no
 * longer match the table.
 */
#include "ops/conversation/bring_into_conversation.h"

#include "platform/checked_math.h"
#include "tokens/adopt_token_naming.h"
#include "tokens/token_text.h"
#include "ops/conversation_entries.h"
#include "ops/open_documents.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace quillet {
namespace {

using Renames = std::map<std::string, std::string, std::less<>>;

// A token without a pair keeps its text.
void rename(std::string& token, const Renames& renames) {
  if (const auto it = renames.find(token); it != renames.end()) token = it->second;
}

void rename_all(std::vector<Protection>& protections, const Renames& renames) {
  for (auto& p : protections) rename(p.token, renames);
}

// Rebuilt whole: a new text may be another reveal's old one.
void rename_reveals(Bench& bench, const Renames& renames) {
  std::map<std::string, TokenReveal, std::less<>> moved;
  for (auto& [token, reveal] : bench.reveals) {
    const auto it = renames.find(token);
    moved.insert_or_assign(it == renames.end() ? token : it->second, reveal);
  }
  bench.reveals = std::move(moved);
}

// One pass over the tokens the text holds: a new text that equals another
// token's old text is never replaced a second time.
std::string renamed_text(std::string_view text, const Renames& renames) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  // Relies on the spans coming in order and not overlapping, as each copy starts where the last
  // replaced token ended. With A renamed to B and B to C, "A B" becomes "B C", not "C C".
  for (const ByteSpan& span : find_tokens(text)) {
    const auto it = renames.find(text.substr(span.start, span.end - span.start));
    // Leaving `at` where it is lets the next copy, or the one after the loop, carry this token
    // along unchanged.
    if (it == renames.end()) continue;
    out.append(text.substr(at, span.start - at)).append(it->second);
    at = span.end;
  }
  out.append(text.substr(at));
  return out;
}

}  // namespace

std::uint32_t rename_tokens_to_conversation(Bench& bench, TokenNaming naming) {
  const std::vector<TokenRename> pairs = adopt_token_naming(bench.tokens, bench.naming, std::move(naming));
  // With no renames the payloads and the revision stay as they are, so existing handles remain
  // good.
  if (pairs.empty()) return 0;
  const Renames renames(pairs.begin(), pairs.end());
  rename_all(bench.protections, renames);
  rename_reveals(bench, renames);
  for (auto& token : bench.sent_request_tokens) rename(token, renames);
  rename_all(bench.request_protections, renames);
  bench.sent_request = renamed_text(bench.sent_request, renames);
  bool answer_page_moved = false;
  if (bench.answer_page_token && renames.contains(*bench.answer_page_token)) {
    rename(*bench.answer_page_token, renames);
    answer_page_moved = true;
  }
  // Kept payloads still hold the old token texts, so they go rather than being rewritten.
  bench.payloads.clear();
  raise_revision(bench);
  // Five pairs, one of them the answer-page token, give 4.
  return saturated_count(pairs.size() - (answer_page_moved ? 1 : 0));
}

std::uint32_t bring_document_into_conversation(Store& store, std::uint32_t conversation,
                                               std::optional<std::uint32_t> document) {
  auto naming = session_naming(store.vault, conversation);
  // Without a naming this returns before persist_bench, so the document is not persisted here.
  if (!naming || !document) return 0;
  std::uint32_t moved = 0;
  if (Bench* bench = find_bench(store, *document))
    moved = rename_tokens_to_conversation(*bench, std::move(*naming));
  persist_bench(store, *document);
  return moved;
}

}  // namespace quillet
