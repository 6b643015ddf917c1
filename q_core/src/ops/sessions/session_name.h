// The name of a conversation, or of a document kept in one, as it is stored:
// what the user typed with its white space tidied. A name is the only thing
// that tells two conversations apart, so a blank one is refused.
#pragma once

#include "types/api_error.h"

#include <string>
#include <string_view>

namespace quillet {

inline constexpr std::string_view kBlankSessionName =
    "a session needs a name \u2014 it is the only thing that tells two apart";

// Trimmed, every run of white space inside made one space; inputRefused when
// nothing is left.
Result<std::string> session_name(std::string_view text);

}  // namespace quillet
