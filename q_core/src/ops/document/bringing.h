// Bringing an open document into a conversation when the conversation is
// begun from it or entered with it: its tokens are minted again under the
// conversation's naming, so that a value carries the same token in every
// document of the conversation. Keeping it there afterwards is keeping.h's.
#pragma once

#include "tokens/token_naming.h"
#include "ops/store.h"

#include <cstdint>
#include <optional>

namespace quillet {

// The number of protected names moved into the conversation's naming (0
// when the document is not open); none, and nothing changed, when no
// document is named or the vault has no naming for the conversation. Inside
// a step.
std::optional<std::uint32_t> take_conversation_naming(Store& store, std::uint32_t conversation,
                                                      std::optional<std::uint32_t> document);

// Renames the document's tokens wherever it holds them; its payloads are
// dropped when any changed. The answer-page token is not counted as a name.
std::uint32_t rename_tokens_to_conversation(Bench& bench, TokenNaming naming);

}  // namespace quillet
