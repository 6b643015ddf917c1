// What a model is told of the chat so far: the last exchange of the open
// conversation's current chat as text beside the new request, never inside
// it, and every token that chat has used.
#pragma once

#include "types/api_error.h"
#include "ops/kept_place.h"
#include "ops/store.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

inline constexpr std::string_view kEarlierRequestHeading = "--- Earlier request ---";
inline constexpr std::string_view kEarlierAnswerHeading = "--- Earlier answer ---";

struct EarlierTurns {
  std::vector<std::string> blocks;  // none, one or two, from the chat's last turn
  std::vector<std::string> tokens;  // of every turn of the chat, each once, in turn order
  std::optional<KeptRef> kept;      // of the chat's first turn about a kept entry
  bool operator==(const EarlierTurns&) const = default;
};

// Nothing while no conversation is open, the vault is locked or it no longer
// holds the open conversation (which then stops being open). A session file
// that cannot be read is a failure. Inside a step.
Result<EarlierTurns> earlier_turns(Store& store);

}  // namespace quillet
