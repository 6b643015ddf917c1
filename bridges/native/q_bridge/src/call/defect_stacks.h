// Call stacks of defects. Once init_app has turned it on, a hook records the
// stack on the defecting thread where the defect is raised, and the guard that
// catches the defect adds it to the defect reply's message.
#pragma once

#include <optional>
#include <string>

namespace quillet {

// The process variable that switches the recording on; init_app sets it to
// "1" when it is not set. A value of "0" leaves the recording off.
inline constexpr const char* kStackCaptureVariable = "QUILLET_BACKTRACE";

// Sets the variable when it is not set and installs the defect hook, in front
// of any hook installed before; once per process, later calls do nothing.
void start_recording_defect_stacks();

// The stack recorded on this thread at its last defect, taken out of its slot.
std::optional<std::string> take_recorded_stack();

}  // namespace quillet
