// The commands of the probe. Each takes the arguments after its name and
// returns the process exit code.
#pragma once

#include <string>
#include <vector>

namespace quillet::probe {

using Arguments = std::vector<std::string>;

// read FILE: prints the document's text, or its refusal.
int read_command(const Arguments& args);

// scan FILE [--lang CODES] [--known FILE]: prints the scan's hits as JSON lines.
int scan_command(const Arguments& args);

}  // namespace quillet::probe
