/*
 * Takes answers in and gives them back, working on the store in short steps run through its slot.
 * On the way in, take_in checks the handle, looks up the open conversation, records a turn there
 * if one is open, files the answer under a new number in its document and raises the store's
 * revision. Since these are separate steps, each looks the document up again instead of holding a
 * pointer from the step before. On the way out, an answer is found by document and number, and its
 * restored form is worked out from the stored text, which stays unchanged.
 */
#include "ops/asking/answers.h"

#include "platform/checked_math.h"
#include "text/trim.h"
#include "text/user_value.h"
#include "ops/sessions/open_conversation.h"
#include "ops/sessions/session_store.h"
#include "ops/asking/payloads.h"
#include "ops/sessions/returned_text.h"
#include "ops/store.h"
#include "ops/sessions/turns.h"

#include <algorithm>
#include <optional>

namespace quillet {
namespace {

// What the turn of an answer records of its payload; a payload dropped since
// the answer's handle was checked leaves only the answer itself.
struct TurnParts {
  // Empty for a payload taken out of a chat or no longer kept; earlier_turns then builds no
  // request block for the turn.
  std::string request;
  std::vector<std::string> tokens;
  std::optional<KeptRef> kept;
};

// Copies the parts out of the payload, which keeps its own tokens for later restoring. An unknown
// payload number is no failure here and gives empty parts.
TurnParts turn_parts(const Bench& bench, std::uint32_t payload_number) {
  const auto it = bench.payloads.find(payload_number);
  if (it == bench.payloads.end()) return {};
  const Payload& payload = it->second;
  // A chat taken out carries the earlier exchange; its turn asks nothing new.
  std::string request = payload.origin == PayloadOrigin::Chat ? std::string() : payload.text;
  return {std::move(request), payload.tokens, payload.kept_ref};
}

// A document whose name is blank is recorded as typed text, since there is no name to show.
TurnDocument turn_document_of(const Bench& bench) {
  if (is_blank(bench.name)) return turn_document::Typed{};
  return turn_document::Named{bench.name};
}

// The handle's revision is compared with the one its payload was built at, not with the document's
// present one. For a payload built at revision 4 in a document now at 6, a handle with 4 passes,
// while one with 6 gets StalePayload{4, 6}.
Result<void> check_handle(StoreSlot& slot, const PayloadHandle& handle) {
  return slot.run([&](Store& store) -> Result<void> {
    auto kept = kept_payload(store, handle);
    if (!kept) return fail(kept.error());
    const std::uint32_t built_at = kept->payload->document_revision;
    if (handle.revision != built_at) return fail(api_error::StalePayload{built_at, handle.revision});
    return {};
  });
}

// Needs the document to be open still, but not the payload. The answer is taken by const reference
// because take_in moves the same string into the document afterwards.
Result<void> record_answer_turn(Store& store, const PayloadSession& conversation,
                                const PayloadHandle& handle, const std::string& answer,
                                TurnVia via) {
  const Bench* bench = find_bench(store, handle.session);
  if (!bench) return fail(invalid_session());
  TurnParts parts = turn_parts(*bench, handle.payload);
  auto recorded = record_turn(store, conversation.number, std::move(parts.request), answer,
                              std::move(parts.tokens), std::move(via), turn_document_of(*bench),
                              parts.kept);
  if (!recorded) return fail(recorded.error());
  return {};
}

ApiError deleted_session_refusal(std::string_view name) {
  return payload_refused("this answer was taken in the session " + quoted_value(name) +
                         ", which has been deleted. Its key was destroyed with it, so nothing "
                         "can be unprotected from it again.");
}

// The answer's segments and the tokens that stayed; one step.
Result<RestoredSegments> restore_answer(StoreSlot& slot, std::uint32_t document,
                                        std::uint32_t number) {
  // Lookup, conversation check and restoring share one step, so the pointers and iterators into
  // the store hold until the segments are built.
  return slot.run([&](Store& store) -> Result<RestoredSegments> {
    const Bench* bench = find_bench(store, document);
    if (!bench) return fail(invalid_session());
    const auto answer = bench->answers.find(number);
    if (answer == bench->answers.end()) return fail(api_error::UnknownToken{});
    const auto& conversation = answer->second.conversation;
    // Its key went with the conversation: the vault can no longer vouch for
    // what the answer's tokens stood for.
    if (conversation && store.vault.check_activity(true) &&
        !session_entry(store.vault, conversation->number))
      return fail(deleted_session_refusal(conversation->name));
    // The answer stores just its payload's number. The payload itself must still be kept, because
    // its token list is handed to restore_segments along with the document's tokens.
    const auto payload = bench->payloads.find(answer->second.payload);
    if (payload == bench->payloads.end()) return fail(api_error::InvalidHandle{});
    const Vault& vault = store.vault;
    return restore_segments(answer->second.text, bench->tokens,
                            [&](std::string_view token) { return known_value_lookup(vault, token); },
                            payload->second.tokens);
  });
}

// Position from 1 among the document's answers, their count and the
// neighbours' numbers.
Result<AnswerSnapshot> answer_place(StoreSlot& slot, std::uint32_t document, std::uint32_t number) {
  return slot.run([&](Store& store) -> Result<AnswerSnapshot> {
    const Bench* bench = find_bench(store, document);
    if (!bench) return fail(invalid_session());
    const auto it = bench->answers.find(number);
    if (it == bench->answers.end()) return fail(api_error::UnknownToken{});
    AnswerSnapshot snap;
    snap.answer = number;
    const auto index = static_cast<std::size_t>(std::distance(bench->answers.begin(), it));
    // The index counts from 0, hence the 1 added. With answers 2, 5 and 9, number 5 has index 1
    // and gets position 2, count 3, previous 2 and next 9; number 2 gets no previous and number 9
    // no next.
    snap.position = saturated_count(index + 1);
    snap.count = saturated_count(bench->answers.size());
    if (it != bench->answers.begin()) snap.previous = std::prev(it)->first;
    if (std::next(it) != bench->answers.end()) snap.next = std::next(it)->first;
    return snap;
  });
}

// A payload built in a conversation whose vault has locked since: its
// answer can be recorded in no conversation, and that must not pass unseen.
std::optional<ApiError> turn_behind_the_lock(Store& store, const PayloadHandle& handle) {
  // Reports VaultLocked only when the vault has no model and the payload was built in a
  // conversation. A closed document or dropped payload gives none here; take_in finds a closed
  // document itself when it files the answer.
  if (store.vault.model() != nullptr) return std::nullopt;
  const Bench* bench = find_bench(store, handle.session);
  if (!bench) return std::nullopt;
  const auto payload = bench->payloads.find(handle.payload);
  if (payload == bench->payloads.end() || !payload->second.session) return std::nullopt;
  return ApiError(api_error::VaultLocked{});
}

// A turn that cannot be recorded keeps no answer unless asked to; then its
// failure comes back beside the answer.
Result<TakenAnswer> take_in(StoreSlot& slot, const PayloadHandle& handle, std::string answer,
                            TurnVia via, bool keep_without_turn) {
  if (auto checked = check_handle(slot, handle); !checked) return fail(checked.error());
  auto conversation = slot.run([](Store& store) { return open_session_entry(store); });
  std::optional<ApiError> turn_failure;
  // Asked only for a provider's answer. An answer given through ingest_answer with no conversation
  // open is kept without a turn and without any notice.
  if (!conversation && keep_without_turn)
    turn_failure = slot.run([&](Store& store) { return turn_behind_the_lock(store, handle); });
  if (conversation) {
    auto recorded = slot.run([&](Store& store) {
      return record_answer_turn(store, *conversation, handle, answer, std::move(via));
    });
    // Returning here comes before a number is taken, so a refused answer uses up none.
    if (!recorded && !keep_without_turn) return fail(recorded.error());
    if (!recorded) turn_failure = std::move(recorded.error());
  }
  auto number = slot.run([&](Store& store) -> Result<std::uint32_t> {
    Bench* bench = find_bench(store, handle.session);
    if (!bench) return fail(invalid_session());
    // The number is taken in the same step that inserts the answer, so no other step can come
    // between the two.
    const std::uint32_t n = take_number(bench->next_answer);
    bench->answers.insert_or_assign(
        n, BenchAnswer{std::move(answer), std::move(conversation), n, handle.session, handle.payload});
    return n;
  });
  if (!number) return fail(number.error());
  bump_revision(slot);
  return TakenAnswer{AnswerId{*number}, std::move(turn_failure)};
}

}  // namespace

Result<AnswerId> ingest_answer(StoreSlot& slot, const PayloadHandle& handle, std::string answer,
                               TurnVia via) {
  // With false as the last argument, a turn that fails makes take_in fail, so turn_failure is
  // never set here and dropping it loses nothing.
  auto taken = take_in(slot, handle, std::move(answer), std::move(via), false);
  if (!taken) return fail(taken.error());
  return taken->id;
}

Result<TakenAnswer> ingest_model_answer(StoreSlot& slot, const PayloadHandle& handle,
                                        std::string answer, TurnVia via) {
  return take_in(slot, handle, std::move(answer), std::move(via), true);
}

Result<std::string> ai_view(StoreSlot& slot, std::uint32_t document, std::uint32_t answer) {
  return slot.run([&](Store& store) -> Result<std::string> {
    const Bench* bench = find_bench(store, document);
    if (!bench) return fail(invalid_session());
    const auto it = bench->answers.find(answer);
    if (it == bench->answers.end()) return fail(api_error::UnknownToken{});
    return it->second.text;
  });
}

Result<std::vector<Segment>> restored_view(StoreSlot& slot, std::uint32_t document,
                                           std::uint32_t answer) {
  auto restored = restore_answer(slot, document, answer);
  if (!restored) return fail(restored.error());
  return std::move(restored->segments);
}

Result<AnswerSnapshot> answer_snapshot(StoreSlot& slot, std::uint32_t document,
                                       std::uint32_t answer) {
  // Place, restored segments and stored text are fetched one after another, and a failure in any
  // of them fails the whole snapshot, so a partly filled one is never returned.
  auto snap = answer_place(slot, document, answer);
  if (!snap) return snap;
  auto restored = restore_answer(slot, document, answer);
  if (!restored) return fail(restored.error());
  snap->restored = std::move(restored->segments);
  snap->unresolved = std::move(restored->unresolved);
  snap->revision = store_revision(slot);
  auto text = ai_view(slot, document, answer);
  if (!text) return fail(text.error());
  snap->ai_text = std::move(*text);
  return snap;
}

}  // namespace quillet
