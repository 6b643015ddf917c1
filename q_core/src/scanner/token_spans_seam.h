// SEAM(tokens): the scan's view of the token texts already in a text. Stands
// in for the tokens module's find_tokens until that lands; then this file
// goes and the scan driver calls find_tokens.
#pragma once

#include "text/word_search.h"

#include <string_view>
#include <vector>

namespace quillet {

// Spans of the well-formed token texts ("__Q_", four letters or digits, "_",
// a kind code of capitals or digits, "_", a tag of 4 to 8 letters or digits,
// "__"), in text order and disjoint.
std::vector<ByteSpan> token_spans(std::string_view text);

}  // namespace quillet
