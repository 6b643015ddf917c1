/*
 * Starts a reply with its action byte, so that whatever out() appends comes after it.
 */
#include "call/reply.h"

namespace quillet {

Reply::Reply(ReplyAction action) : action_(action) {
  out_.put_byte(static_cast<std::uint8_t>(action));
}

Reply defect_reply(std::string_view message) {
  Reply reply(ReplyAction::defect);
  reply.out().put_string(message);
  return reply;
}

}  // namespace quillet
