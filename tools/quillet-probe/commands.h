// The commands of the probe. Each takes the arguments after its name and
// returns the process exit code.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quillet::probe {

using Arguments = std::vector<std::string>;

// The whole file, or nothing when it cannot be opened.
std::optional<std::string> read_file(const std::string& path);

// read FILE: prints the document's text, or its refusal.
int read_command(const Arguments& args);

// scan FILE [--lang CODES] [--known FILE]: prints the scan's hits as JSON lines.
int scan_command(const Arguments& args);

}  // namespace quillet::probe
