// A defect is a broken invariant: not a failure the user can meet, but a fault
// in the program. It unwinds to the bridge, which answers the call with a
// defect reply; nothing in the core catches it. A process-wide hook sees each
// one where it is raised, so the bridge can record the call stack there.
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace quillet {

class Defect : public std::exception {
public:
  explicit Defect(std::string text) : text_(std::move(text)) {}
  const char* what() const noexcept override { return text_.c_str(); }

private:
  std::string text_;
};

// Runs the installed hook, then throws Defect.
[[noreturn]] void raise_defect(std::string text);

using DefectHook = void (*)(std::string_view text);

// Installs the hook run at each raise_defect and gives the one installed
// before (null at first), which the new hook is expected to run in turn.
DefectHook install_defect_hook(DefectHook hook);

}  // namespace quillet
