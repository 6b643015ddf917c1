// The documents and chats a conversation's session file keeps, found and
// dropped by number; what an open document writes there is keeping.h's.
#pragma once

#include "types/api_error.h"
#include "ops/kept_place.h"
#include "ops/store.h"
#include "vault/session_record.h"

#include <cstdint>
#include <optional>

namespace quillet {

// The record's entry of that number and kind; notFound when there is no
// record ("session 4 holds no documents") or no such entry ("this session is
// not holding chat1").
Result<KeptEntry*> find_kept_entry(std::optional<SessionRecord>& record, std::uint32_t conversation,
                                   std::uint32_t number, bool chat);

// Whether the entry is the one of that number and kind.
bool is_kept_entry(const KeptEntry& entry, std::uint32_t number, bool chat);

// Removes the conversation's entries of that number and kind; failures are
// ignored. Inside a step.
void drop_kept_entry(Store& store, std::uint32_t conversation, std::uint32_t number, KeptKind kind);

}  // namespace quillet
