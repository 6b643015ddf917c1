// dispatch_call: leads an operation id to its operation. An id that names no
// asynchronous operation on the wire is rejected with a defect reply before
// the call returns; nothing runs and the buffer is freed.
#pragma once

#include "call/call_message.h"
#include "q_bridge.h"

#include <cstdint>

namespace quillet {

void dispatch_call(std::int32_t id, q_bridge_port port, CallMessage message);
q_bridge_sync_reply dispatch_sync_call(std::int32_t id, CallMessage message);

}  // namespace quillet
