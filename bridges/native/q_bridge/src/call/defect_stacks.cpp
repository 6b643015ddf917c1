#include "call/defect_stacks.h"

#include "platform/call_stack.h"
#include "platform/defect.h"
#include "platform/environment.h"

#include <atomic>
#include <mutex>
#include <utility>

namespace quillet {
namespace {

// In the static TLS block: the library is loaded by dlopen, and the leak
// checker of the test builds cannot walk the dynamic TLS of such a library.
#if defined(__ELF__)
#define Q_BRIDGE_STATIC_TLS __attribute__((tls_model("initial-exec")))
#else
#define Q_BRIDGE_STATIC_TLS
#endif

thread_local Q_BRIDGE_STATIC_TLS std::optional<std::string> recorded_stack;
std::atomic<bool> capture_on{false};
std::atomic<DefectHook> previous_hook{nullptr};

void record_stack(std::string_view text) {
  if (capture_on.load()) recorded_stack = capture_call_stack();
  if (const DefectHook previous = previous_hook.load()) previous(text);
}

}  // namespace

void start_recording_defect_stacks() {
  static std::once_flag once;
  std::call_once(once, [] {
    set_environment_variable_if_unset(kStackCaptureVariable, "1");
    // Read once here, so no defect ever reads the environment.
    capture_on.store(system_environment().get(kStackCaptureVariable) != "0");
    previous_hook.store(install_defect_hook(&record_stack));
  });
}

std::optional<std::string> take_recorded_stack() { return std::exchange(recorded_stack, {}); }

}  // namespace quillet
