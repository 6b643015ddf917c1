// Where the library's replies to asynchronous calls arrive. Each call has a
// port of its own, opened on the UI thread before the call goes out and
// closed by the first reply to it.
//
// The library posts a reply from one of its threads, or from inside
// bridge_call_async when it refuses a call at once. A port has two halves:
// its decoder makes the reply's value on the thread that posts it, so a
// reply of many megabytes never holds up the UI thread, and its finisher
// takes that value on the UI thread, from Qt's event loop, never while the
// call that it answers is still being made. A reply's bytes belong to the
// library, which gets them back through the reply's finaliser exactly once:
// as soon as they are decoded, or at once when nobody is left to read them
// (a port's second message, a port that is closed, an application object
// that is going or gone).
#pragma once

#include "q_bridge.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <span>

namespace quillet::app {

class ReplyPorts {
public:
  // A reply's value as its decoder made it; the finisher knows its type.
  class Decoded {
  public:
    virtual ~Decoded() = default;
  };

  // Makes a reply's value of its bytes, which are valid only during the
  // call. Runs on the library's thread, so it must hold only what any thread
  // may use at any time: decoder functions and values fixed when the call
  // was sent, never anything of the UI thread's.
  using Decoder = std::function<std::unique_ptr<Decoded>(std::span<const std::byte> reply)>;
  // Takes the decoded value on the UI thread, and is run, kept and dropped
  // only there.
  using Finisher = std::function<void(std::unique_ptr<Decoded> value)>;

  // A new port whose first reply `decode` reads and `finish` takes. UI
  // thread only.
  static q_bridge_port open(Decoder decode, Finisher finish);
  // Forgets a port whose call never went out. UI thread only.
  static void close(q_bridge_port port);

  // Hands replies to the UI thread from now on, for as long as the
  // application object lives; it must exist. UI thread only.
  static void startDelivery();
  // From now on every reply is given back at once, undecoded: the
  // application object is going.
  static void stopDelivery();

  // The runtime's post function that the library is given: any thread.
  // Always takes the message, so the library never warns of a lost reply.
  static bool post(q_bridge_port port, q_bridge_message* message);
};

}  // namespace quillet::app
