// The last test before a payload may leave: no protected spelling may stand in
// it in clear more often than the document and its request hold it outside
// their protected places.
#pragma once

#include "types/api_error.h"
#include "ops/bench.h"
#include "text/word_search.h"
#include "ops/payload.h"
#include "ops/payload_check_memo.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace quillet {

// Non-overlapping matches of `search` in `text`, byte for byte, leaving out
// every match that overlaps one of the spans. An empty search counts 0.
std::size_t count_outside(std::string_view text, std::string_view search,
                          std::vector<ByteSpan> spans);

// payloadRefused "a protected value still stands {found} time(s) where at most
// {allowed} was expected" for the first spelling, in table order, that stands
// too often.
Result<void> check_payload(const Payload& payload, const Bench& bench);
// The same, with the outcome taken from the memo when every input equals the
// one it holds; otherwise checked afresh and kept in the memo.
Result<void> check_payload(const Payload& payload, const Bench& bench, PayloadCheckMemo& memo);

}  // namespace quillet
