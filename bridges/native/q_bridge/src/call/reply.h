// A reply to one call: the ReplyAction byte, then the result value, the
// ApiError or the defect message, encoded by the wire codec. Built in one
// growable block that is handed on without a copy.
#pragma once

#include "wire_serializer.h"

#include <cstdint>
#include <string_view>

namespace quillet {

enum class ReplyAction : std::uint8_t {
  success = 0,
  failure = 1,
  end_of_stream = 2,  // reserved for streaming operations; never sent
  defect = 3,
};

class Reply {
public:
  explicit Reply(ReplyAction action);

  ReplyAction action() const { return action_; }
  // Where the value or the ApiError is appended, after the action byte.
  WireSerializer& out() { return out_; }
  // The finished reply, cut to its length.
  WireBytes take() { return out_.take(); }

private:
  ReplyAction action_;
  WireSerializer out_;
};

inline Reply success_reply() { return Reply(ReplyAction::success); }
inline Reply failure_reply() { return Reply(ReplyAction::failure); }
// The byte 3 and the message as a String.
Reply defect_reply(std::string_view message);

}  // namespace quillet
