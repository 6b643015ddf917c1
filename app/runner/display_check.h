// Qt ends the process with an abort (and a core file) when its platform finds
// no display to open a window on. Before Qt is touched, the program checks
// that a display answers, so that a start without one ends with a sentence
// and a plain failure instead.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace quillet::app::runner {

// Reads one environment variable; null when it is not set.
using EnvironmentReader = std::function<const char*(const char* name)>;

// The line to print when no window can open: no platform was chosen (by
// QT_QPA_PLATFORM or a -platform argument), and neither the X display named
// by DISPLAY nor the Wayland socket named by WAYLAND_DISPLAY answers.
// Nothing when a window can open. Always nothing on Windows.
std::optional<std::string> whyNoWindowCanOpen(int argc, const char* const* argv,
                                              const EnvironmentReader& environment);

}  // namespace quillet::app::runner
