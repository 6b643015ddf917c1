// A stand-in for the UI runtime in tests: its post function keeps a copy of
// every reply by port and then drops the byte list as the runtime would, by
// running the message's finaliser. It can also refuse messages.
#pragma once

#include "q_bridge.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace quillet::fake_runtime {

bool post(q_bridge_port port, q_bridge_message* message);

// While set, post takes nothing and answers false.
void refuse_posts(bool refuse);
void clear();

std::size_t reply_count();
std::size_t replies_to(q_bridge_port port);
// The first reply posted to the port.
std::optional<std::vector<std::byte>> reply_to(q_bridge_port port);
// Waits until `count` replies in all have arrived; false when they do not
// come within a minute, so a lost reply fails the test instead of hanging it.
bool wait_for_replies(std::size_t count);
// Waits, as long, for the first reply to the port and gives it.
std::optional<std::vector<std::byte>> wait_for_reply_to(q_bridge_port port);
// How many messages did not have the form of a byte list with a finaliser.
std::size_t malformed_messages();

}  // namespace quillet::fake_runtime
