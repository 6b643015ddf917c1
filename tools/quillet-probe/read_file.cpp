/*
 * Input helpers for the commands: one loads a file whole, the other sorts the arguments into one
 * FILE and named values.
 */
#include "commands.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace quillet::probe {

std::optional<std::string> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

std::optional<FileOptions> parse_file_options(const Arguments& args,
                                              std::initializer_list<std::string_view> names) {
  FileOptions o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const bool named = std::find(names.begin(), names.end(), args[i]) != names.end();
    // An option takes the next word whatever it is, even one starting with "--". A name in last
    // place has no value, falls through both branches and fails, as does a second FILE.
    if (named && i + 1 < args.size()) {
      o.values.insert_or_assign(args[i], args[i + 1]);
      ++i;
    } else if (o.file.empty() && !args[i].starts_with("--")) {
      o.file = args[i];
    } else {
      return std::nullopt;
    }
  }
  if (o.file.empty()) return std::nullopt;
  return o;
}

}  // namespace quillet::probe
