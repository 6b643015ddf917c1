// Where the core keeps its files: the program asks the core for its default
// data directory and hands it straight back to be used, once, at start-up.
// When that fails the UI still starts; the sentence says why, and every
// later call of the core reports its own trouble.
#pragma once

#include "bridge/task.h"

#include <QString>

#include <optional>

namespace quillet::app {

// Nothing once the core has its data directory; otherwise the sentence of
// why not, in English, because the UI's language is not known yet (it is a
// setting kept in that very directory).
Task<std::optional<QString>> setDefaultDataDirectory();

}  // namespace quillet::app
