// A user's value placed in a sentence keeps its own direction: it is wrapped
// in first-strong isolates (U+2068 ... U+2069) so that right-to-left text
// cannot reorder the sentence around it.
#pragma once

#include <string>
#include <string_view>

namespace quillet {

inline std::string isolated(std::string_view value) {
  std::string out("\u2068");
  out.append(value).append("\u2069");
  return out;
}

// «value», isolated: how sentences quote a user's value.
inline std::string quoted_value(std::string_view value) {
  std::string out("\u00AB\u2068");
  out.append(value).append("\u2069\u00BB");
  return out;
}

}  // namespace quillet
