/*
 * Builds payloads from an open document and keeps them in its Bench, where a handle finds them
 * again. payload_kind chooses between the document with its request and the request alone; either
 * builder takes the next number, has the text assembled and checked, and passes the result to
 * keep_payload, which stores it and trims the rest. Functions given a StoreSlot open the locked
 * step themselves, while those given a Store run inside the caller's.
 */
#include "ops/asking/payloads.h"

#include "text/trim.h"
#include "ops/asking/earlier_turns.h"
#include "ops/sessions/open_conversation.h"
#include "ops/asking/payload_text.h"
#include "ops/sessions/session_store.h"
#include "ops/store.h"
#include "ops/document/keeping.h"

#include <algorithm>

namespace quillet {
namespace {

Result<PayloadHandle> build_document_payload(Store& store, std::uint32_t document) {
  auto session = open_session_entry(store);
  Bench* bench = find_bench(store, document);
  if (!bench) return fail(invalid_session());
  const std::uint32_t number = take_number(bench->next_payload);
  // The memo lives in the bench between builds, so building again from equal inputs reuses the
  // last outcome of the check. build_next_payload passes no memo and is checked afresh.
  auto payload = payload_text(*bench, number, std::move(session), &bench->payload_check);
  if (!payload) return fail(payload.error());
  return keep_payload(*bench, std::move(*payload));
}

// The request's tokens and the chat's, but only those the request uses: a
// token of an earlier exchange alone is not restored in the answer.
std::vector<std::string> tokens_used(const std::string& text, const Bench& bench,
                                     const EarlierTurns& turns) {
  // Repeats may remain here, since make_payload drops them. With request tokens A, B and chat
  // tokens B, C, a request that holds A and B yields A, B, B, and the payload lists A, B.
  std::vector<std::string> tokens = bench.request_tokens;
  tokens.insert(tokens.end(), turns.tokens.begin(), turns.tokens.end());
  std::erase_if(tokens, [&](const std::string& t) { return text.find(t) == std::string::npos; });
  return tokens;
}

}  // namespace

PayloadHandle keep_payload(Bench& bench, Payload payload) {
  // Made before the payload is moved into the map. The revision is the one the payload was built
  // at, which later lookups compare with the document's.
  const PayloadHandle handle{payload.number, bench.number, payload.document_revision};
  bench.payloads.insert_or_assign(payload.number, std::move(payload));
  trim_payloads(bench);
  return handle;
}

Result<void> settle_conversation(Store& store, std::uint32_t document) {
  const bool unlocked = store.vault.check_activity(true);
  // This returns before the document is looked up, so an unknown document number passes here and
  // is refused by the build that follows.
  if (unlocked && store.open_conversation &&
      session_entry(store.vault, *store.open_conversation))
    return {};
  // Under a locked vault the open conversation stays named, because its entry was not looked up.
  if (unlocked) store.open_conversation.reset();
  const Bench* bench = find_bench(store, document);
  if (!bench) return fail(invalid_session());
  if (bench->text.empty() && !is_blank(bench->safe_request)) {
    auto begun = begin_default_session(store, document);
    // VaultLocked is the one error let through: the question can still be sent, just without a new
    // conversation.
    if (!begun && !begun.error().is<api_error::VaultLocked>()) return fail(begun.error());
  }
  return {};
}

WhatToSend payload_kind(Store& store, std::uint32_t document) {
  const Bench* bench = find_bench(store, document);
  if (!bench) return WhatToSend::NoDocument;
  // Text counts unless it is empty, so a document of spaces alone is still Document, while a
  // request of spaces alone counts as blank.
  if (!bench->text.empty()) return WhatToSend::Document;
  return is_blank(bench->safe_request) ? WhatToSend::Nothing : WhatToSend::RequestAlone;
}

Result<PayloadHandle> build_payload(StoreSlot& slot, std::uint32_t document) {
  return slot.run([&](Store& store) { return build_payload_in_step(store, document); });
}

Result<PayloadHandle> build_payload_in_step(Store& store, std::uint32_t document) {
  // The choice and the build share the caller's step, so the document cannot change between them.
  switch (payload_kind(store, document)) {
    case WhatToSend::NoDocument:
      return fail(invalid_session());
    case WhatToSend::Nothing:
      return fail(api_error::NothingToSend{});
    case WhatToSend::Document:
      return build_document_payload(store, document);
    case WhatToSend::RequestAlone:
      break;
  }
  return build_next_payload(store, document);
}

Result<PayloadHandle> build_next_payload(Store& store, std::uint32_t document, PayloadOrigin origin) {
  auto session = open_session_entry(store);
  auto turns = earlier_turns(store);
  if (!turns) return fail(turns.error());
  Bench* bench = find_bench(store, document);
  if (!bench) return fail(invalid_session());
  // Tested again because build_the_question_alone comes here without asking payload_kind. The
  // failures up to this point use up no payload number.
  if (is_blank(bench->safe_request)) return fail(api_error::NothingToSend{});
  const std::uint32_t number = take_number(bench->next_payload);
  // The kept reference stays empty because this text is the request, not the document;
  // payload_text fills it from the bench instead.
  auto payload = make_payload(*bench, number, std::move(session), bench->safe_request,
                              tokens_used(bench->safe_request, *bench, *turns), KeptRef{}, origin);
  if (!payload) return fail(payload.error());
  return keep_payload(*bench, std::move(*payload));
}

Result<PayloadHandle> build_the_question_alone(StoreSlot& slot, std::uint32_t document) {
  // Settling comes first so that a conversation begun here is already open when the build reads
  // the session entry. The document may close between the two steps, so the second looks it up
  // again.
  if (auto settled = slot.run([&](Store& store) { return settle_conversation(store, document); });
      !settled)
    return fail(settled.error());
  return slot.run([&](Store& store) {
    return build_next_payload(store, document, PayloadOrigin::QuestionAlone);
  });
}

// A payload out with a provider stays, however many are built meanwhile:
// its answer needs it to be taken in.
void trim_payloads(Bench& bench) {
  // With 18 kept and only the first Taken, the walk passes that one, erases the next two and stops
  // at 16. If too many are Taken it reaches the end and more than 16 remain.
  auto it = bench.payloads.begin();
  while (bench.payloads.size() > kKeptPayloads && it != bench.payloads.end()) {
    if (it->second.sent == SendState::Taken) {
      ++it;
    } else {
      it = bench.payloads.erase(it);
    }
  }
}

Result<KeptPayload> kept_payload(Store& store, const PayloadHandle& handle) {
  // The handle's session field holds the document's number, as keep_payload filled it.
  Bench* bench = find_bench(store, handle.session);
  if (!bench) return fail(invalid_session());
  const auto it = bench->payloads.find(handle.payload);
  if (it == bench->payloads.end()) return fail(api_error::InvalidHandle{});
  // Both pointers lead into the store, so they must not be used after the step ends.
  return KeptPayload{bench, &it->second};
}

Result<PayloadView> payload_view(StoreSlot& slot, const PayloadHandle& handle) {
  return slot.run([&](Store& store) { return payload_view_in_step(store, handle); });
}

Result<PayloadView> payload_view_in_step(Store& store, const PayloadHandle& handle) {
  auto kept = kept_payload(store, handle);
  if (!kept) return fail(kept.error());
  const std::uint32_t now = kept->bench->revision;
  const Payload& payload = *kept->payload;
  // The send state is not looked at, so a payload already Taken or Sent can still be viewed while
  // its revision is current.
  if (payload.document_revision != now)
    return fail(api_error::StalePayload{now, payload.document_revision});
  if (handle.revision != now) return fail(api_error::StalePayload{now, handle.revision});
  return payload_view_of(payload);
}

}  // namespace quillet
