// Building a payload: an open document's text with its protected places as
// their tokens, or a text that already carries tokens, each checked before it
// is handed out; and the view of a built one that the UI reads.
#pragma once

#include "types/api_error.h"
#include "ops/bench.h"
#include "ops/payload.h"
#include "ops/payload_check_memo.h"
#include "tokens/token_table.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

// Appends the piece; for every form feed in it, first the next page's edge at
// the UTF-16 offset reached so far.
void append_with_page_edges(std::string& out, std::string_view piece, std::uint32_t& page,
                            std::uint32_t& units, std::vector<PageEdge>& edges);

// One tally per kind counted, in the order of the kinds' stored codes. Tokens
// the table does not hold are passed over.
std::vector<KindTally> tally_kinds(const TokenTable& table, const std::vector<std::string>& tokens);

// The payload of an open document: its text with every protected place as its
// token, form feeds as line feeds, and its request in the sent form. Checked
// by check_payload before it is returned, so a payload that would let a
// protected value out is never built; with the memo of the document's last
// check when one is given.
Result<Payload> payload_text(const Bench& bench, std::uint32_t number,
                             std::optional<PayloadSession> session, PayloadCheckMemo* memo = nullptr);

// A payload from a text that already carries tokens (the request with earlier
// turns, or the question alone); also checked before it is returned.
Result<Payload> make_payload(const Bench& bench, std::uint32_t number,
                             std::optional<PayloadSession> session, std::string text,
                             std::vector<std::string> tokens, KeptRef kept_ref, PayloadOrigin origin);

// The listed tokens that occur in the text, in the list's order.
std::vector<std::string> tokens_in_text(const std::vector<std::string>& tokens, std::string_view text);

PayloadView payload_view_of(const Payload& payload);

}  // namespace quillet
