// Bringing an open document into a conversation: its tokens are minted again
// under the conversation's naming, so that its values carry the same tokens
// as in the conversation's other documents, and every place that shows a
// token follows. Then the document is persisted, which keeps it there.
#pragma once

#include "tokens/token_naming.h"
#include "ops/bench.h"
#include "ops/store.h"

#include <cstdint>
#include <optional>

namespace quillet {

// Renames the document's tokens to `naming` and rewrites every place that
// holds an old text: protections, reveals, the question's tokens and places,
// its protected text and the answer-page token. When anything was renamed its
// payloads go and its revision rises. Returns the renamed tokens, the
// answer-page token not counted.
std::uint32_t rename_tokens_to_conversation(Bench& bench, TokenNaming naming);

// The names moved in; 0 when the conversation has no naming (no unlocked
// vault, no entry), no document is named or it is not open. A named document
// is persisted all the same. Inside a step.
std::uint32_t bring_document_into_conversation(Store& store, std::uint32_t conversation,
                                               std::optional<std::uint32_t> document);

}  // namespace quillet
