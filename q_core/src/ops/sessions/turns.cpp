/*
 * Records turns with their tokens still in place and restores them only when they are read.
 * Recording loads the conversation's record, appends the turn and stores the record again; reading
 * loads it and builds one row per turn from the open document's table and the vault's remembered
 * words. The stored texts are not altered by reading, so the same turn can show more or fewer
 * restored names as the document given or the state of the vault changes.
 */
#include "ops/sessions/turns.h"

#include "platform/checked_math.h"
#include "ops/sessions/returned_text.h"
#include "ops/sessions/session_store.h"
#include "ops/store.h"

#include <algorithm>

namespace quillet {
namespace {

ApiError nothing_open_to_write_to() {
  return payload_refused("there is no session open to write to");
}

TurnRow turn_row(const Turn& turn, const TokenTable& table, const TokenLookup& lookup) {
  auto question = restore_segments(turn.request, table, lookup, turn.tokens);
  auto answer = restore_segments(turn.answer, table, lookup, turn.tokens);
  TurnRow row;
  row.via = turn.via;
  row.document = turn.document;
  row.chat = turn.chat;
  // A kept number of 0 means that the turn refers to nothing kept.
  if (turn.kept_number != 0)
    row.kept_reference = kept_reference_text(turn.kept_is_chat, turn.kept_number);
  row.request_text = turn.request;
  row.answer_text = turn.answer;
  row.question = std::move(question.segments);
  row.answer = std::move(answer.segments);
  row.time = turn.time;
  row.names_from_other_sessions = std::move(question.unresolved);
  auto& unresolved = row.names_from_other_sessions;
  // Adds just the answer's tokens that the request did not list. With A and B unresolved in the
  // request and B and C in the answer, the row lists A, B, C.
  for (auto& token : answer.unresolved)
    if (std::find(unresolved.begin(), unresolved.end(), token) == unresolved.end())
      unresolved.push_back(std::move(token));
  return row;
}

}  // namespace

Result<std::uint32_t> record_turn(Store& store, std::uint32_t conversation, std::string request,
                                  std::string answer, std::vector<std::string> tokens,
                                  TurnVia via, TurnDocument document,
                                  std::optional<KeptRef> kept) {
  auto loaded = load_session(store, conversation);
  if (!loaded) return fail(std::move(loaded.error()));
  // A conversation without a file starts from an empty record. The load also gives none while the
  // vault is locked or the entry is missing, but then the store below refuses, so no turn is
  // written.
  SessionRecord record = loaded->value_or(SessionRecord{});
  Turn turn;
  turn.request = std::move(request);
  turn.answer = std::move(answer);
  turn.time = store.vault.clock().unix_now();
  turn.tokens = std::move(tokens);
  turn.via = std::move(via);
  turn.document = std::move(document);
  // The turn joins whichever chat is current in the record at this moment.
  turn.chat = record.current_chat;
  if (kept && kept->kind != KeptKind::NotKept) {
    turn.kept_number = kept->entry;
    turn.kept_is_chat = kept->kind == KeptKind::Chat;
  }
  record.turns.push_back(std::move(turn));
  // The record is passed as an lvalue, so it stays whole and its turns can still be counted
  // afterwards. If the store fails, the appended turn is lost with this local copy and the file
  // keeps its earlier turns.
  if (auto stored = store_session(store, conversation, record); !stored)
    return fail(std::move(stored.error()));
  return saturated_count(record.turns.size());
}

Result<std::vector<TurnRow>> conversation_turns(std::uint32_t conversation,
                                                std::optional<std::uint32_t> document,
                                                StoreSlot& slot) {
  return slot.run([&](Store& store) -> Result<std::vector<TurnRow>> {
    auto loaded = load_session(store, conversation);
    if (!loaded) return fail(std::move(loaded.error()));
    std::vector<TurnRow> rows;
    if (!*loaded) return rows;
    // Stands in when no document is named or the named one is not open, leaving the remembered
    // words as the source of values.
    const TokenTable none;
    const Bench* bench = document ? find_bench(store, *document) : nullptr;
    const TokenTable& table = bench ? bench->tokens : none;
    const TokenLookup lookup = [&](std::string_view token) {
      return known_value_lookup(store.vault, token);
    };
    for (const auto& turn : (*loaded)->turns) rows.push_back(turn_row(turn, table, lookup));
    return rows;
  });
}

Result<std::uint32_t> conversation_record(std::string request, std::string answer, TurnVia via,
                                          TurnDocument document, StoreSlot& slot) {
  return slot.run([&](Store& store) -> Result<std::uint32_t> {
    // Checked inside the step, so the conversation found open is the one written to.
    if (!store.open_conversation) return fail(nothing_open_to_write_to());
    return record_turn(store, *store.open_conversation, std::move(request), std::move(answer), {},
                       std::move(via), std::move(document), std::nullopt);
  });
}

}  // namespace quillet
