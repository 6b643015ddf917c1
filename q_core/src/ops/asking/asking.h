// Asking a model about a built payload and taking its answer in. The payload
// goes exactly as it was built; what goes beside it as system text (the
// caller's instructions and the last exchange of the open chat) is protected
// by the request scan and checked like a payload before anything leaves.
#pragma once

#include "types/api_error.h"
#include "ops/asking/answer_records.h"
#include "ops/asking/kept_payloads.h"
#include "ops/store.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

// openSuggestions while findings wait for the user's word. The instruction
// texts' tokens join the document and the payload even when the call then
// fails. An answer whose turn cannot be recorded (vaultLocked when the vault
// locked during the ask) is kept and returned; that failure becomes the
// store's last error. An answer that no document can keep, since its
// document was closed during the ask, is returned without a number, and
// why (invalidSession) becomes the store's last error.
Result<ModelAnswer> ask_model(StoreSlot& slot, const PayloadHandle& handle, std::string_view provider,
                              std::optional<std::string> model, std::vector<std::string> instructions);

// The payload alone, to the provider's configured model, with no system text.
Result<AnswerId> send(StoreSlot& slot, const PayloadHandle& handle, std::string_view provider);

}  // namespace quillet
