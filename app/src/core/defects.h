// A call of the core that failed without the core's own error: a reply the
// client could not read, a library that broke down, a call made before
// start-up. Nothing the user did explains it, so it never becomes the
// trouble sentence a screen shows; it is written to standard error with its
// text, so that it is never lost either.
#pragma once

#include "bridge/call_failure.h"

namespace quillet::app {

// Writes "Quillet: <during> failed: <what the failure says>" as a critical
// message, which Qt writes to standard error.
void reportDefect(const char* during, const CallFailure& failure);

}  // namespace quillet::app
