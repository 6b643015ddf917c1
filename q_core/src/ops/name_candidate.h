// A word of an open document that may be a name no pack knows yet, as the
// name review lists it: where it stands, how it would be taught, and the
// lines that show it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quillet {

struct NameCandidate {
  std::string name;
  bool family_name = true;  // false: it would be taught as a given name
  std::uint32_t places = 0;
  std::uint32_t pages = 1;
  std::vector<std::string> lines;  // around its first three places, in text order
  std::string reason;              // the sentence the review shows
  bool operator==(const NameCandidate&) const = default;
};

}  // namespace quillet
