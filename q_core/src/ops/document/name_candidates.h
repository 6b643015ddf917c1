// Words of an open document that may be names nobody has taught yet, offered
// for review: the document's language pack finds them, and here they are
// gathered per spelling with how often and where they stand. Changes nothing.
#pragma once

#include "types/api_error.h"
#include "ops/store.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

inline constexpr std::string_view kBeforeCommaReason =
    "it stands before a comma and a given name this build knows \u2014 the way a list of people is "
    "written";
inline constexpr std::string_view kAfterGivenNameReason =
    "it stands straight after a given name this build knows";

struct NameCandidate {
  std::string word;  // byte for byte as the finder found it
  bool family = false;
  std::uint32_t places = 0;  // whole-word, case-blind occurrences in the text
  std::uint32_t pages = 1;
  std::vector<std::string> excerpts;  // of the first three places
  std::string reason;
  bool operator==(const NameCandidate&) const = default;
};

// Most frequent first; equal counts in byte order of the word.
Result<std::vector<NameCandidate>> name_candidates(std::uint32_t session,
                                                   StoreSlot& slot = process_store());

// The line (split at line feeds only) around [start, end), trimmed; a line of
// more than 160 characters is cut to about 70 bytes on each side, with "…"
// where the cut falls inside the line.
std::string line_excerpt(std::string_view text, std::size_t start, std::size_t end);

}  // namespace quillet
