// Where the library's replies to asynchronous calls arrive. Each call has a
// port of its own, opened on the UI thread before the call goes out and
// closed by the first reply to it.
//
// The library posts a reply from one of its threads, or from inside
// bridge_call_async when it refuses a call at once. The post function only
// queues it on Qt's event loop, so every reply is read on the UI thread and
// never while the call that it answers is still being made. A reply's bytes
// belong to the library, which gets them back through the reply's finaliser
// exactly once: after the reply has been read, or at once when nobody is
// left to read it (a port's second message, a port that is closed, an
// application object that is going or gone).
#pragma once

#include "q_bridge.h"

#include <cstddef>
#include <functional>
#include <span>

namespace quillet::app {

class ReplyPorts {
public:
  // Reads one reply's bytes, which are valid only during the call.
  using Reader = std::function<void(std::span<const std::byte> reply)>;

  // A new port whose first reply `read` reads. UI thread only.
  static q_bridge_port open(Reader read);
  // Forgets a port whose call never went out. UI thread only.
  static void close(q_bridge_port port);

  // Hands replies to the UI thread from now on, for as long as the
  // application object lives; it must exist. UI thread only.
  static void startDelivery();
  // From now on every reply is given back at once: the application object
  // is going.
  static void stopDelivery();

  // The runtime's post function that the library is given: any thread.
  // Always takes the message, so the library never warns of a lost reply.
  static bool post(q_bridge_port port, q_bridge_message* message);
};

}  // namespace quillet::app
