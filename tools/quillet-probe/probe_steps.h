// Steps that more than one probe command takes on an open document.
#pragma once

#include "commands.h"
#include "ops/document/answer_finding.h"
#include "ops/store.h"
#include "types/api_error.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillet::probe {

// The value given for an option, if any.
std::optional<std::string> value_of(const FileOptions& options, std::string_view name);

// Prints {"refusal": sentence} and returns the exit code 2.
int refuse(const ApiError& error);

// Opens a document read with the language pack (the settings' default pack
// when none is given) for the profile; its number.
std::uint32_t open_document(StoreSlot& slot, const std::optional<std::string>& pack,
                            std::optional<std::string> profile);

// Answers every waiting finding of the document, one same-spelling group at
// a time; the number of findings taken out of waiting.
Result<std::uint32_t> answer_every_waiting(StoreSlot& slot, std::uint32_t n, FindingAnswer answer);

}  // namespace quillet::probe
