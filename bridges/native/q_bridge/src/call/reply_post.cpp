#include "call/reply_post.h"

#include "api/api.h"
#include "call/defect_guard.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <new>

namespace quillet {
namespace {

std::atomic<q_bridge_post_fn> post_slot{nullptr};
std::atomic<std::int64_t> live_runtimes{0};

// The peer of a posted reply: the bytes it owns.
struct ReplyRecord {
  std::byte* data;
  std::size_t length;
};

void free_reply(void* peer) {
  auto* record = static_cast<ReplyRecord*>(peer);
  std::free(record->data);
  delete record;
}

// Takes every reply once no runtime is left to read it and frees it at once,
// so nothing is left behind; it reports success, as there is nobody to warn.
bool discard_reply(q_bridge_port, q_bridge_message* message) {
  if (message->finalizer != nullptr) message->finalizer(message->peer);
  return true;
}

void end_runtime(void*) {
  if (live_runtimes.fetch_sub(1) != 1) return;
  post_slot.store(&discard_reply);
  // No call comes after this one to keep what is due: the last try. The
  // window asks keep_what_is_due first, so the user hears of a failure.
  (void)catch_defect([] { api::keep_waiting_documents(); });
}

void warn_not_posted(q_bridge_port port) {
  std::printf("q_bridge: the reply to port %lld could not be posted and was dropped\n",
              static_cast<long long>(port));
  std::fflush(stdout);
}

}  // namespace

void store_post_function(q_bridge_post_fn post) { post_slot.store(post); }

q_bridge_finalizer count_runtime() {
  live_runtimes.fetch_add(1);
  return &end_runtime;
}

void post_reply(q_bridge_port port, Reply reply) noexcept {
  const bool warn = reply.action() != ReplyAction::defect;
  WireBytes bytes = reply.take();
  auto* record = new (std::nothrow) ReplyRecord{bytes.data.get(), bytes.size};
  const q_bridge_post_fn post = post_slot.load();
  if (record == nullptr || post == nullptr) {
    delete record;
    if (warn) warn_not_posted(port);
    return;
  }
  bytes.data.release();
  q_bridge_message message{Q_BRIDGE_MESSAGE_EXTERNAL_TYPED_DATA, Q_BRIDGE_ELEMENT_UNSIGNED_BYTE,
                           static_cast<std::intptr_t>(record->length),
                           reinterpret_cast<std::uint8_t*>(record->data), record,
                           &free_reply};
  if (!post(port, &message)) {
    free_reply(record);
    if (warn) warn_not_posted(port);
  }
}

q_bridge_sync_reply to_sync_reply(Reply reply) {
  WireBytes bytes = reply.take();
  if (bytes.size > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    bytes = defect_reply("the reply is too long to return").take();
  const auto length = static_cast<std::int32_t>(bytes.size);
  return {reinterpret_cast<std::uint8_t*>(bytes.data.release()), length};
}

void free_sync_reply(q_bridge_sync_reply reply) {
  if (reply.length > 0) std::free(reply.data);
}

}  // namespace quillet
