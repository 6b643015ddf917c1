/*
 * Prepares protected text for a user to carry off by hand, either as a document's payload or as a
 * chat's current request. Each of the two entry points chains several separate locked steps and
 * stops at the first failure, so the document may change between two steps. The handle and the
 * payload therefore both carry a revision, and payload_view refuses them once the document has
 * moved on. The bench holds what the steps share: its token table, its payload counter and its
 * kept payloads.
 */
#include "ops/asking/take_out.h"

#include "platform/checked_math.h"
#include "text/trim.h"
#include "tokens/mint_token.h"
#include "ops/asking/earlier_turns.h"
#include "ops/sessions/open_conversation.h"
#include "ops/asking/payload_sending.h"
#include "ops/asking/payload_text.h"
#include "ops/asking/payloads.h"
#include "ops/sessions/returned_text.h"
#include "ops/document/open_documents.h"

#include <algorithm>

namespace quillet {
namespace {

// Having a token text is not enough: its entry must still be in the table, be of kind Custom and
// match the answer-page value. Otherwise a new token is minted.
bool answer_page_still_registered(const Bench& bench) {
  if (!bench.answer_page_token) return false;
  const auto it = bench.tokens.find(*bench.answer_page_token);
  return it != bench.tokens.end() && it->second.kind == Kind::Custom &&
         entry_matches_value(it->second, kAnswerPageValue);
}

void register_answer_page(Bench& bench) {
  std::string token = mint_token(bench.naming, Kind::Custom, kAnswerPageValue, bench.tokens);
  insert_token(bench.tokens, token,
               TokenEntry{.value = std::string(kAnswerPageValue),
                          .detail = std::string(kAnswerPageLabel),
                          .scope = Scope::Conversation,
                          .source = Source::GeneralRule,
                          .kind = Kind::Custom});
  // Moved only after insert_token has used it, so the table and the bench hold the same text.
  bench.answer_page_token = std::move(token);
}

}  // namespace

Result<void> take_out_marker_locked(StoreSlot& slot, std::uint32_t document) {
  return slot.run([&](Store& store) -> Result<void> {
    Bench* bench = find_bench(store, document);
    if (!bench) return fail(invalid_session());
    // With nothing to send this succeeds without minting a token; in payload_to_take_out the
    // refusal then comes from build_payload as NothingToSend.
    if (bench->text.empty() && is_blank(bench->safe_request)) return {};
    if (!answer_page_still_registered(*bench)) register_answer_page(*bench);
    const std::string& token = *bench->answer_page_token;
    // Payloads built before the token existed need it too, since an answer is restored with the
    // tokens its payload carries. The search keeps each list free of repeats when this step runs
    // again.
    for (auto& [number, payload] : bench->payloads) {
      if (std::find(payload.tokens.begin(), payload.tokens.end(), token) == payload.tokens.end())
        payload.tokens.push_back(token);
    }
    return {};
  });
}

Result<PayloadView> payload_to_take_out(StoreSlot& slot, std::uint32_t document) {
  if (auto ready = refuse_while_waiting(slot, document); !ready) return fail(ready.error());
  // Settling comes before the marker and the build: if the document takes a conversation's naming,
  // its tokens are renamed and its kept payloads dropped, which would take a payload built earlier
  // with them.
  if (auto settled = slot.run([&](Store& store) { return settle_conversation(store, document); });
      !settled)
    return fail(settled.error());
  ensure_session_naming(slot, document);
  if (auto marked = take_out_marker_locked(slot, document); !marked) return fail(marked.error());
  auto handle = build_payload(slot, document);
  if (!handle) return fail(handle.error());
  // The document stays kept under its number: the turns of a later send
  // name that entry, and the session still lists what the user took out.
  return payload_view(slot, *handle);
}

Result<PayloadHandle> build_chat_payload(StoreSlot& slot, std::uint32_t document, std::string text,
                                         std::vector<std::string> tokens, KeptRef kept) {
  return slot.run([&](Store& store) -> Result<PayloadHandle> {
    auto session = open_session_entry(store);
    Bench* bench = find_bench(store, document);
    if (!bench) return fail(invalid_session());
    // The number is used up even when make_payload refuses: with next_payload at 5, a refusal
    // leaves 5 unused and the next payload gets 6.
    const std::uint32_t number = take_number(bench->next_payload);
    // Checked once more: the document may have changed since the request's
    // payload was built, and this one is stamped with its revision now.
    auto payload = make_payload(*bench, number, std::move(session), std::move(text),
                                std::move(tokens), kept, PayloadOrigin::Chat);
    if (!payload) return fail(payload.error());
    return keep_payload(*bench, std::move(*payload));
  });
}

Result<ChatToTakeOut> chat_to_take_out(StoreSlot& slot, std::uint32_t document) {
  if (auto ready = refuse_while_waiting(slot, document); !ready) return fail(ready.error());
  auto turns = slot.run([](Store& store) { return earlier_turns(store); });
  if (!turns) return fail(turns.error());
  // Tested before the question payload is built, so a chat without earlier turns uses up no
  // payload number.
  if (turns->blocks.empty()) return fail(api_error::NothingToSend{});
  auto question = slot.run([&](Store& store) { return build_next_payload(store, document); });
  if (!question) return fail(question.error());
  auto asked = payload_view(slot, *question);
  if (!asked) return fail(asked.error());
  // The text comes from the question payload, but the tokens and the kept reference come from the
  // earlier turns. With next_payload at 7 and no other build in between, the question is payload 7
  // and the chat payload 8.
  auto handle = build_chat_payload(slot, document, std::move(asked->text), std::move(turns->tokens),
                                   turns->kept.value_or(KeptRef{}));
  if (!handle) return fail(handle.error());
  auto view = payload_view(slot, *handle);
  if (!view) return fail(view.error());
  return ChatToTakeOut{std::move(*view), *handle};
}

}  // namespace quillet
