/*
 * Gathers what the open conversation's current chat has said so far. earlier_turns makes sure the
 * conversation can still be read and loads its record; from_chat then walks the turns once,
 * collecting tokens from all of the chat's turns but text from the last alone.
 */
#include "ops/asking/earlier_turns.h"

#include "text/trim.h"
#include "ops/bench.h"
#include "ops/sessions/open_conversation.h"
#include "ops/sessions/session_store.h"

#include <algorithm>

namespace quillet {
namespace {

// A request recorded from a document payload carries the whole document;
// only what follows its last request line was asked.
std::string_view asked_part(std::string_view request) {
  // Searches from the end, so of a text with two separators only what follows the second is
  // returned. The view points into the request, which must outlive it.
  const auto at = request.rfind(kRequestSeparator);
  return at == std::string_view::npos ? request : request.substr(at + kRequestSeparator.size());
}

std::string block(std::string_view heading, std::string_view body) {
  std::string out(heading);
  out.append("\n").append(body);
  return out;
}

EarlierTurns from_chat(const SessionRecord& record, std::uint32_t conversation) {
  EarlierTurns out;
  const Turn* last = nullptr;
  for (const Turn& turn : record.turns) {
    if (turn.chat != record.current_chat) continue;
    last = &turn;
    // Turns with tokens A, B and then B, C give A, B, C.
    for (const auto& token : turn.tokens)
      if (std::find(out.tokens.begin(), out.tokens.end(), token) == out.tokens.end())
        out.tokens.push_back(token);
    // A kept_number of 0 means the turn names no kept entry.
    if (!out.kept && turn.kept_number != 0)
      out.kept = KeptRef{conversation, turn.kept_number,
                         turn.kept_is_chat ? KeptKind::Chat : KeptKind::Document};
  }
  if (!last) return out;
  if (!is_blank(last->request)) out.blocks.push_back(block(kEarlierRequestHeading, asked_part(last->request)));
  if (!is_blank(last->answer)) out.blocks.push_back(block(kEarlierAnswerHeading, last->answer));
  return out;
}

}  // namespace

Result<EarlierTurns> earlier_turns(Store& store) {
  if (!store.open_conversation || !store.vault.check_activity(true)) return EarlierTurns{};
  const std::uint32_t conversation = *store.open_conversation;
  // Forgetting the vanished conversation here keeps later calls from looking for it again.
  if (!session_entry(store.vault, conversation)) {
    store.open_conversation.reset();
    return EarlierTurns{};
  }
  auto record = load_session(store, conversation);
  if (!record) return fail(record.error());
  if (!*record) return EarlierTurns{};
  return from_chat(**record, conversation);
}

}  // namespace quillet
