// A payload: what leaves the machine for one request. Its text carries tokens
// in place of every protected value; the rest tells the UI what it holds and
// lets the conversation code send it once and tie the answer to it.
#pragma once

#include "types/api_error.h"
#include "types/kinds.h"
#include "ops/kept_place.h"
#include "tokens/token_table.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

struct Bench;
struct PayloadCheckMemo;

// Where a new page begins: the UTF-16 offset of the line feed that stands for
// the form feed ending the page before.
struct PageEdge {
  std::uint32_t offset = 0;
  std::uint32_t page = 0;
  bool operator==(const PageEdge&) const = default;
};

// How many distinct tokens of one kind a payload carries.
struct KindTally {
  Kind kind = Kind::Person;
  std::uint32_t count = 0;
  bool operator==(const KindTally&) const = default;
};

struct PayloadSession {
  std::uint32_t number = 0;
  std::string name;
  bool operator==(const PayloadSession&) const = default;
};

namespace payload_origin {
inline constexpr std::uint8_t kDocument = 0;
inline constexpr std::uint8_t kNextPayload = 1;
inline constexpr std::uint8_t kQuestionAlone = 2;
inline constexpr std::uint8_t kChat = 3;  // a chat taken out to be continued elsewhere
}  // namespace payload_origin

struct Payload {
  std::string text;
  std::vector<std::string> tokens;  // without repeats, in order of first appearance
  std::vector<PageEdge> page_edges;
  std::vector<KindTally> kind_tallies;
  std::optional<PayloadSession> session;
  std::optional<std::string> answer_page_token;
  KeptRef kept_ref;
  std::uint32_t number = 0;
  std::uint32_t document_number = 0;
  std::uint32_t document_revision = 0;
  std::uint32_t places = 0;
  std::uint32_t waiting = 0;
  std::uint8_t origin = payload_origin::kDocument;
  std::uint8_t sent = 0;
};

struct PayloadView {
  std::string text;
  std::uint32_t places = 0;
  std::uint32_t waiting = 0;
  std::vector<PageEdge> page_edges;
  std::vector<KindTally> kind_tallies;
  std::optional<PayloadSession> session;
  std::optional<std::string> answer_page_token;
  std::uint32_t tokens = 0;  // distinct tokens the text holds
  bool operator==(const PayloadView&) const = default;
};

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
                             std::vector<std::string> tokens, KeptRef kept_ref, std::uint8_t origin);

// The listed tokens that occur in the text, in the list's order.
std::vector<std::string> tokens_in_text(const std::vector<std::string>& tokens, std::string_view text);

PayloadView payload_view_of(const Payload& payload);

}  // namespace quillet
