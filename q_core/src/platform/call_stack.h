// The call stack of the running thread as text, one frame a line, for the
// message of a defect. Best effort: it names what the system can name.
#pragma once

#include <string>

namespace quillet {

std::string capture_call_stack();

}  // namespace quillet
