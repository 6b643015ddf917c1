// The guard around each step of a call (decoding, running, encoding): a
// defect, that is any exception, ends the step and becomes the message of the
// call's one defect reply, with the call stack recorded on this thread when
// there is one.
#pragma once

#include "call/defect_stacks.h"

#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace quillet {

// The defect's text (a fixed text when it has none), then the stack recorded
// on this thread, if any.
std::string defect_message(std::string_view text);

template <class Step>
std::optional<std::string> catch_defect(Step&& step) {
  take_recorded_stack();  // a stack left from an earlier step is not this one's
  try {
    step();
    return std::nullopt;
  } catch (const std::exception& e) {
    return defect_message(e.what());
  } catch (...) {
    return defect_message({});
  }
}

}  // namespace quillet
