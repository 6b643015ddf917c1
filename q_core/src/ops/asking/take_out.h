// Taking protected text out by hand: a document's payload for a protected
// PDF, whose answer page carries a token of the document's own, or the
// current request of a chat to be continued elsewhere. What comes back is
// read with read_a_document_that_came_back or pasted through ingest_answer.
#pragma once

#include "types/api_error.h"
#include "ops/asking/answer_records.h"
#include "ops/asking/kept_payloads.h"
#include "ops/payload.h"
#include "ops/kept_place.h"
#include "ops/store.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

// The answer-page value is registered with this label; its token marks the
// answer page of a protected PDF.
inline constexpr std::string_view kAnswerPageLabel = "the answer page of a q-pdf";

// ---- Operations ----

// The view of a new payload of the document, which now carries its
// answer-page token. Refuses while findings wait; a question without a
// document begins a conversation first (unless the vault is locked). The
// document stays kept under its number.
Result<PayloadView> payload_to_take_out(StoreSlot& slot, std::uint32_t document);

// A question payload of the request and then a chat payload of the same
// text that carries the tokens and kept reference of the open chat; two
// payload numbers. nothingToSend while the open chat has no exchange.
Result<ChatToTakeOut> chat_to_take_out(StoreSlot& slot, std::uint32_t document);

// ---- Steps, each one locked step ----

// Gives a document with something to send its answer-page token, unless the
// one it has still stands for the answer-page value; every kept payload then
// carries it. Raises no revision. invalidSession.
Result<void> take_out_marker_locked(StoreSlot& slot, std::uint32_t document);

// Keeps a chat payload of the text (already checked as the request's
// payload) under the document's next number. invalidSession.
Result<PayloadHandle> build_chat_payload(StoreSlot& slot, std::uint32_t document, std::string text,
                                         std::vector<std::string> tokens, KeptRef kept);

}  // namespace quillet
