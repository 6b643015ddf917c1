// The token text that stands for a protected value wherever text leaves the
// machine: "__Q_" namespace "_" kind code "_" tag "__", e.g.
// "__Q_AB12_PERSON_1A2B3C4D__". It names the kind, never the value.
#pragma once

#include "types/kinds.h"
#include "text/word_search.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

inline constexpr std::string_view kTokenOpen = "__Q_";
inline constexpr std::string_view kTokenClose = "__";

// The three fields of a parsed token, each a view into the parsed text.
struct TokenParts {
  std::string_view name_space;  // 4 ASCII letters or digits
  std::string_view kind_code;   // upper-case ASCII letters and digits; not checked against the kinds
  std::string_view tag;         // 4 to 8 ASCII letters or digits
  bool operator==(const TokenParts&) const = default;
};

std::optional<TokenParts> parse_token(std::string_view text);

// The spans of the well-formed tokens in text order. A candidate runs from a
// "__Q_" to the first "__" after it; the search resumes after every candidate,
// accepted or not, so spans never overlap. Looks at bytes only.
std::vector<ByteSpan> find_tokens(std::string_view text);

// The first token written in the text, in text order, that overlaps the
// half-open byte range [start, end): a selection that would cut or swallow a
// token the text already holds, such as an answer pasted back in.
std::optional<std::string> token_over_span(std::string_view text, std::size_t start, std::size_t end);

// "__Q_" + name_space + "_" + kind code + "_" + tag + "__".
std::string token_text(std::string_view name_space, Kind kind, std::string_view tag);

}  // namespace quillet
