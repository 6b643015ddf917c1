// The payloads an open document keeps: each the protected text of one
// request, built under the document's next payload number, bound to the
// document's revision at that moment and named by its handle. A document
// keeps its 16 newest; an older handle is refused.
#pragma once

#include "types/api_error.h"
#include "ops/bench.h"
#include "ops/asking/kept_payloads.h"
#include "ops/payload.h"
#include "ops/store.h"

#include <cstdint>

namespace quillet {

// What the document has to send: its text (and its request), its request
// alone, or nothing; NoDocument when it is not open.
enum class WhatToSend : std::uint8_t { NoDocument, Nothing, Document, RequestAlone };
WhatToSend payload_kind(Store& store, std::uint32_t document);

// nothingToSend without text and with a blank request; payloadRefused when
// a protected value would stand in clear. A refused payload still uses up
// its number. Raises no revision. One locked step.
Result<PayloadHandle> build_payload(StoreSlot& slot, std::uint32_t document);
// The same inside a step.
Result<PayloadHandle> build_payload_in_step(Store& store, std::uint32_t document);

// The document's request alone, with the tokens of the open chat that it
// uses. nothingToSend for a blank request. Inside a step.
Result<PayloadHandle> build_next_payload(Store& store, std::uint32_t document,
                                         PayloadOrigin origin = PayloadOrigin::NextPayload);

// Outside a conversation the vault stops naming one it no longer holds; a
// question without a document then begins one, so its exchange is kept. A
// locked vault begins none and is no failure. Inside a step.
Result<void> settle_conversation(Store& store, std::uint32_t document);

// The request alone; a document without text whose request is not blank
// begins a conversation first, unless the vault is locked.
Result<PayloadHandle> build_the_question_alone(StoreSlot& slot, std::uint32_t document);

// The open document a handle names and its payload under the handle's
// number; invalidSession, invalidHandle. Revisions are the caller's to
// compare. Inside a step.
struct KeptPayload {
  Bench* bench = nullptr;
  Payload* payload = nullptr;
};
Result<KeptPayload> kept_payload(Store& store, const PayloadHandle& handle);

// Drops the oldest payloads beyond the 16 a document keeps.
void trim_payloads(Bench& bench);

// Keeps the payload under its number, then trims; its handle.
PayloadHandle keep_payload(Bench& bench, Payload payload);

// invalidHandle for a payload no longer kept; stalePayload once the document
// has changed since it was built, or for a handle of another revision.
Result<PayloadView> payload_view(StoreSlot& slot, const PayloadHandle& handle);
// The same inside a step.
Result<PayloadView> payload_view_in_step(Store& store, const PayloadHandle& handle);

}  // namespace quillet
