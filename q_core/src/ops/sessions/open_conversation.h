// The open conversation as payloads and answers name it: its entry in the
// vault's contents as they are held now (`session_entry`), looked up without
// the auto-lock check, so a step that only reads it never locks the vault.
#pragma once

#include "ops/payload.h"
#include "ops/store.h"

#include <cstdint>
#include <optional>

namespace quillet {

// The open conversation's number and name while the vault holds its entry.
std::optional<PayloadSession> open_session_entry(const Store& store);

}  // namespace quillet
