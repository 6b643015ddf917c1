// A payload: what leaves the machine for one request. Its text carries tokens
// in place of every protected value; the rest tells the UI what it holds and
// lets the conversation code send it once and tie the answer to it. Only the
// records live here, beside the open document that keeps them; building and
// checking one is the asking operations' work.
#pragma once

#include "types/kinds.h"
#include "ops/kept_place.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillet {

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

// Where a payload's text comes from.
enum class PayloadOrigin : std::uint8_t {
  Document,       // the document's text with its request
  NextPayload,    // the request alone, the chat so far beside it
  QuestionAlone,  // a question typed without a document
  Chat,           // a chat taken out to be continued elsewhere
};

// A payload leaves at most once. It is taken while its text is out with a
// provider and sent once the request may have arrived; a new payload is free.
enum class SendState : std::uint8_t { Free, Taken, Sent };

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
  PayloadOrigin origin = PayloadOrigin::Document;
  SendState sent = SendState::Free;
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

}  // namespace quillet
