// Posting replies to the UI runtime: the process-wide slot of its post
// function, the count of live runtimes, and the hand-over of a reply's bytes
// as a byte-list message that the runtime frees through its finaliser.
#pragma once

#include "q_bridge.h"
#include "call/reply.h"

namespace quillet {

// Keeps the runtime's post function, replacing any kept before.
void store_post_function(q_bridge_post_fn post);

// Counts one more runtime and gives the function that ends it. When the last
// counted runtime has ended, replies are freed instead of posted, and the
// open documents whose keeping an answer left waiting are kept.
q_bridge_finalizer count_runtime();

// Posts the reply to the port. A reply that cannot be posted (no post
// function yet, or the runtime does not take it) is freed, and for a value
// or error reply a warning line goes to standard output. Never throws.
void post_reply(q_bridge_port port, Reply reply) noexcept;

// The reply of the synchronous call, cut to its length; the caller frees it
// with free_sync_reply.
q_bridge_sync_reply to_sync_reply(Reply reply);
void free_sync_reply(q_bridge_sync_reply reply);

}  // namespace quillet
