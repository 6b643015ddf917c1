// Answers to an open document's payloads: taken in exactly as they came,
// tokens and all, numbered in their document and recorded as a turn of the
// open conversation; shown again as stored or with the tokens their payload
// carried restored, which is done anew on every call.
#pragma once

#include "types/api_error.h"
#include "tokens/restore_segments.h"
#include "ops/asking/answer_records.h"
#include "ops/asking/kept_payloads.h"
#include "ops/store.h"
#include "vault/session_record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

// The handle is checked against its payload only: an answer is taken in
// after the document changed and whether or not the payload was sent. With
// a conversation open, its turn is recorded first, and a failure there
// keeps no answer. Raises the store's revision, not the document's.
Result<AnswerId> ingest_answer(StoreSlot& slot, const PayloadHandle& handle, std::string answer,
                               TurnVia via = turn_via::Pasted{});

// An answer a provider gave: kept even when its turn cannot be recorded,
// since it cannot be asked for again; that failure comes back beside it.
// A payload built in a conversation whose vault has locked since records no
// turn: vaultLocked comes back beside the answer.
struct TakenAnswer {
  AnswerId id;
  std::optional<ApiError> turn_failure;
};
Result<TakenAnswer> ingest_model_answer(StoreSlot& slot, const PayloadHandle& handle,
                                        std::string answer, TurnVia via);

// The answer as stored; unknownToken for a number the document has not given.
Result<std::string> ai_view(StoreSlot& slot, std::uint32_t document, std::uint32_t answer);

// invalidHandle once the answer's payload is no longer kept; payloadRefused
// while the vault is unlocked and no longer holds the conversation the
// answer was taken in.
Result<std::vector<Segment>> restored_view(StoreSlot& slot, std::uint32_t document,
                                           std::uint32_t answer);

Result<AnswerSnapshot> answer_snapshot(StoreSlot& slot, std::uint32_t document,
                                       std::uint32_t answer);

}  // namespace quillet
