// The last payload check of a document, kept with everything it read. A
// workspace snapshot builds the same payload again and again; when nothing the
// check reads has changed, its outcome is taken from here instead of another
// pass of every protected spelling over the document and the payload. Each
// input is held whole and compared whole, so no change slips past it, not even
// one that leaves the document's revision where it was (a further spelling
// of a token, a token the table gained).
#pragma once

#include "types/api_error.h"
#include "text/word_search.h"

#include <optional>
#include <string>
#include <vector>

namespace quillet {

struct PayloadCheckMemo {
  bool filled = false;
  std::string sent;                     // the payload's text
  std::string text;                     // the document's text
  std::string request;                  // as typed
  std::vector<ByteSpan> places;         // protected places that stand, in the combined text
  std::vector<std::string> spellings;   // protected_spellings of the token table
  std::optional<ApiError> refusal;      // the outcome
};

}  // namespace quillet
