// Sending one kept payload to a provider. While its text is out the payload
// is taken, so a second send of it is refused at once; once the request may
// have arrived it counts as sent and never leaves again. The provider call
// is the only step that runs without the store's locks.
#pragma once

#include "types/api_error.h"
#include "platform/secret_bytes.h"
#include "providers/provider.h"
#include "ops/asking/kept_payloads.h"
#include "ops/store.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace quillet {

// invalidSession, invalidHandle, or stalePayload when the payload or the
// handle is of another revision than the document's now. The send state is
// not looked at.
Result<void> check_handle(StoreSlot& slot, const PayloadHandle& handle);

// Nothing leaves while the user still has findings to answer: openSuggestions
// with their number, or invalidSession when the document is not open.
Result<void> refuse_while_waiting(StoreSlot& slot, std::uint32_t document);

// The checks of check_handle, then payloadAlreadySent for a payload taken or
// sent; otherwise marks it taken and hands out a copy of its text.
Result<SecretText> take_payload_for_sending(StoreSlot& slot, const PayloadHandle& handle);

// Sent when the request may have arrived, free again when it did not. A
// document or payload gone meanwhile is left alone.
void record_send_outcome(StoreSlot& slot, const PayloadHandle& handle, bool may_have_arrived);

// Appends each token the payload does not list yet, so that its answer may
// name them and still be restored.
Result<void> add_payload_tokens(StoreSlot& slot, const PayloadHandle& handle,
                                const std::vector<std::string>& tokens);

struct SendTo {
  std::string_view provider;
  const SecretText& credential;
  std::string_view address;
  std::string_view model;
};

// Takes the payload, refuses a request over the provider's limit (the
// payload is free again), and sends it with the system text. A refusal is
// recorded at once; after an answer the payload stays taken until the
// caller has kept the answer and records it sent, so nothing can drop it
// before.
SendOutcome send_within_limit(StoreSlot& slot, const PayloadHandle& handle, const SendTo& to,
                              std::string_view system);

}  // namespace quillet
