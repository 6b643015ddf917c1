// Stand-in for the payloads an open document keeps: the document's protected
// text (or its question alone) built, checked and kept under the next number,
// at most 16 at a time, and shown again by its handle. Earlier turns of a
// chat are not added yet; the conversations of the chat replace this.
#pragma once

#include "types/api_error.h"
#include "ops/conversation/payload.h"
#include "ops/store.h"

#include <cstdint>

namespace quillet {

// Names one kept payload of one open document at one revision of it.
struct PayloadHandle {
  std::uint32_t payload = 0;
  std::uint32_t session = 0;
  std::uint32_t revision = 0;
  bool operator==(const PayloadHandle&) const = default;
};

// nothingToSend when the document has no text and a blank question;
// payloadRefused when the check finds a protected value in clear. A refused
// payload still uses up its number. Raises no revision.
Result<PayloadHandle> build_payload(StoreSlot& slot, std::uint32_t document);

// invalidHandle for a payload no longer kept; stalePayload once the document
// has changed since.
Result<PayloadView> payload_view(StoreSlot& slot, const PayloadHandle& handle);

}  // namespace quillet
