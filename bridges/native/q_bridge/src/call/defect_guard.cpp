/*
 * Builds the text of a defect reply, emptying this thread's recorded stack slot as it does so.
 */
#include "call/defect_guard.h"

namespace quillet {

std::string defect_message(std::string_view text) {
  std::string message(text.empty() ? std::string_view("a defect without a message") : text);
  if (const auto stack = take_recorded_stack()) message += "\nstack backtrace:\n" + *stack;
  return message;
}

}  // namespace quillet
