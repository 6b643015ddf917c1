// One recorded turn of a conversation as the screens read it: the stored
// turn with its request and answer split into restored segments.
#pragma once

#include "tokens/restore_segments.h"
#include "vault/session_record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillet {

struct TurnRow {
  TurnVia via;
  TurnDocument document;
  std::uint32_t chat = 0;
  std::optional<std::string> kept_reference;  // "doc12", "chat3"; none for kept number 0
  std::string request_text;
  std::string answer_text;  // empty while the request has no answer
  std::vector<Segment> question;
  std::vector<Segment> answer;
  std::uint64_t time = 0;
  // tokens that stayed unresolved: the request's first, then the answer's new ones
  std::vector<std::string> names_from_other_sessions;
  bool operator==(const TurnRow&) const = default;
};

}  // namespace quillet
