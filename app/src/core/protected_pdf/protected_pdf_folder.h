// Where a protected PDF is saved: the documents folder as the core tells it.
// The app never guesses one of its own, so a core that cannot tell gives an
// empty folder, and the save then writes nothing and says so.
#pragma once

#include "bridge/call_runner.h"
#include "bridge/task.h"

#include <QString>

namespace quillet::app::protected_pdf {

// The core's documents folder; empty when the core answers with its own
// error. Any other failure of the call passes on.
Task<CallResult<QString>> protectedPdfFolder();

}  // namespace quillet::app::protected_pdf
