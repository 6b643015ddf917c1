// The question typed beside a document has no review step: every value the
// scanner finds in it, and every spelling the document already protects, is
// protected at once. The scan itself runs outside the store's locks, on the
// texts and the vault's lists copied out under them; only choosing tokens
// takes the locks again.
#pragma once

#include "types/api_error.h"
#include "ops/document/document_views.h"
#include "ops/store.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

inline constexpr std::string_view kAlreadyProtectedReason = "already protected in this document";

struct RequestScan {
  std::vector<std::string> texts;        // each with its protected places as tokens
  std::vector<std::vector<Mark>> marks;  // one list per text, UTF-16 units of the text as given
  std::vector<std::string> tokens;       // distinct, across all texts, in order of first use
};

// Gives the document the open conversation's naming first. Blank texts only:
// returned unchanged without looking for the document. Tokens minted for new
// values join the document's table and stay there whatever the caller does
// next. invalidSession when the document is not open.
Result<RequestScan> request_scan(StoreSlot& slot, std::uint32_t document,
                                 std::vector<std::string> texts);

}  // namespace quillet
