// Words that may be family names nobody has taught yet: found beside a given
// name that the pack's bank knows, and offered to the user to teach.
#pragma once

#include "scanner/language_pack.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

struct CandidatePlace {
  std::string reason;  // "surname-before-a-known-given-name" or "unknown-name-after-a-known-given-name"
  std::uint64_t start = 0;  // the word without its punctuation
  std::uint64_t end = 0;
  bool as_family_name = true;

  bool operator==(const CandidatePlace&) const = default;
};

// `is_user_name` tells whether the user already has the word among their names.
using UserNameTest = std::function<bool(std::string_view word)>;

// In text order, at most one place per word examined.
std::vector<CandidatePlace> find_name_candidates(std::string_view text, const LanguagePack& pack,
                                                 const UserNameTest& is_user_name);

}  // namespace quillet
