// The commands of the probe. Each takes the arguments after its name and
// returns the process exit code.
#pragma once

#include <string>
#include <vector>

namespace quillet::probe {

using Arguments = std::vector<std::string>;

// read FILE: prints the document's text, or its refusal.
int read_command(const Arguments& args);

}  // namespace quillet::probe
