// What the program does once Qt runs, in this order: start the bridge (when
// it cannot start, its sentence is shown and nothing of the UI runs), note the
// core's version in the debug log, point the core at its data directory, and
// put the UI's root into the window.
#pragma once

#include "host_window.h"

#include "bridge/task.h"
#include "bridge_library.h"

#include <QStringList>

namespace quillet::app::runner {

// `arguments` are the program's own (programArguments); nothing reads them.
Task<> startUp(HostWindow* window, QStringList arguments, LibraryPlaces places = LibraryPlaces::standard());

}  // namespace quillet::app::runner
