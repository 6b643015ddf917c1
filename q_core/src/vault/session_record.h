// The content of one session file: a conversation's turns, the documents and
// chats kept in it, and its counters, with their plain stored form.
//
// The encoder writes the current format only; the decoder reads every format
// ever written and fills what an older one lacks with defaults.
#pragma once

#include "types/api_error.h"
#include "types/kinds.h"
#include "platform/secret_bytes.h"

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace quillet {

inline constexpr std::uint16_t kSessionFormat = 8;

// How the answer of a turn came.
namespace turn_via {
struct NotRecorded { bool operator==(const NotRecorded&) const = default; };
struct Pasted { bool operator==(const Pasted&) const = default; };
struct Through {
  std::string provider;
  std::string model;
  bool operator==(const Through&) const = default;
};
}  // namespace turn_via
using TurnVia = std::variant<turn_via::NotRecorded, turn_via::Pasted, turn_via::Through>;

// What document a turn was about.
namespace turn_document {
struct NotRecorded { bool operator==(const NotRecorded&) const = default; };
struct Typed { bool operator==(const Typed&) const = default; };
struct Named {
  std::string name;
  bool operator==(const Named&) const = default;
};
}  // namespace turn_document
using TurnDocument =
    std::variant<turn_document::NotRecorded, turn_document::Typed, turn_document::Named>;

struct Turn {
  std::string request;  // with tokens in place of protected values
  std::string answer;
  std::uint64_t time = 0;  // Unix seconds
  std::vector<std::string> tokens;
  TurnVia via;
  TurnDocument document;
  std::uint32_t chat = 0;
  std::uint32_t kept_number = 0;  // 0: refers to no kept entry
  bool kept_is_chat = false;
  bool operator==(const Turn&) const = default;
};

// One protected place of a kept text. Offsets are bytes, 4294967295 when larger.
struct KeptMark {
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  std::string token;
  Kind kind = Kind::Person;
  Scope reach = Scope::Once;
  Source finder = Source::GeneralRule;
  std::string rule;
  bool answered = false;
  bool uncovered = false;
  bool operator==(const KeptMark&) const = default;
};

struct KeptEntry {
  std::uint32_t number = 0;
  bool is_chat = false;
  std::string name;
  std::string text;
  std::uint64_t time = 0;  // when first kept, Unix seconds
  DocumentKind document_kind = DocumentKind::Txt;
  std::uint32_t pages = 1;
  std::uint32_t size = 0;  // 4294967295 when larger
  std::uint32_t readable_percent = 100;
  std::vector<KeptMark> marks;
  std::vector<std::string> exceptions;
  std::string request;
  std::vector<KeptMark> request_marks;
  // The language pack the text was read with; empty for an entry kept before
  // entries remembered it, which is read with its conversation's pack.
  std::string pack;
  bool operator==(const KeptEntry&) const = default;
};

struct SessionRecord {
  std::vector<Turn> turns;  // oldest first
  std::uint32_t next_kept_document = 1;
  std::uint32_t next_kept_chat = 1;
  std::vector<KeptEntry> kept;
  std::uint32_t current_chat = 1;
  bool operator==(const SessionRecord&) const = default;
};

// The plain form in the current format. The bytes are a conversation's
// content, so they come back in a wiping buffer.
SecretBytes encode_session_record(const SessionRecord& record);

// Reads every format up to the current one; refuses a newer format, a cut-off
// record, text that is not UTF-8 and unknown codes with payloadRefused.
// Bytes after the last item are not examined.
Result<SessionRecord> decode_session_record(std::span<const std::byte> bytes);

}  // namespace quillet
