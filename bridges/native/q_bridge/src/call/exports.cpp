// The library's eleven exported entry points, and nothing else (the version
// script exports.map hides every other symbol). Each hands over to the module
// that does the work; none lets an exception out.
#include "q_bridge.h"
#include "q_bridge_content_hash.h"

#include "call/bridge_handler.h"
#include "call/call_buffers.h"
#include "call/call_message.h"
#include "call/dispatch.h"
#include "call/host_api.h"
#include "call/reply_post.h"

#define Q_BRIDGE_EXPORT extern "C" __attribute__((visibility("default")))

using namespace quillet;

Q_BRIDGE_EXPORT int32_t bridge_content_hash(void) { return Q_BRIDGE_CONTENT_HASH; }

Q_BRIDGE_EXPORT void bridge_store_post_object(q_bridge_post_fn post) { store_post_function(post); }

Q_BRIDGE_EXPORT intptr_t bridge_init_host_api(void* host_api) { return init_host_api(host_api); }

Q_BRIDGE_EXPORT q_bridge_finalizer bridge_shutdown_callback(void) { return count_runtime(); }

Q_BRIDGE_EXPORT uint8_t* bridge_buffer_new(int32_t length) { return new_call_buffer(length); }

Q_BRIDGE_EXPORT uint8_t* bridge_buffer_resize(uint8_t* buffer, int32_t old_length,
                                              int32_t new_length) {
  return resize_call_buffer(buffer, old_length, new_length);
}

Q_BRIDGE_EXPORT void bridge_buffer_free(uint8_t* buffer, int32_t length) {
  free_call_buffer(buffer, length);
}

Q_BRIDGE_EXPORT void bridge_call_async(int32_t id, q_bridge_port port, uint8_t* buffer,
                                       int32_t capacity, int32_t used) {
  dispatch_call(id, port, CallMessage(buffer, capacity, used));
}

Q_BRIDGE_EXPORT q_bridge_sync_reply bridge_call_sync(int32_t id, uint8_t* buffer, int32_t capacity,
                                                     int32_t used) {
  return dispatch_sync_call(id, CallMessage(buffer, capacity, used));
}

Q_BRIDGE_EXPORT void bridge_free_sync_reply(q_bridge_sync_reply reply) { free_sync_reply(reply); }

Q_BRIDGE_EXPORT void bridge_deliver_callback_output(int32_t callback, uint8_t* buffer,
                                                    int32_t capacity, int32_t used) {
  CallMessage message(buffer, capacity, used);
  try {
    BridgeHandler::instance().deliver_callback_output(callback, std::move(message));
  } catch (...) {
    // Without a handler nobody waits for the result; the message is freed.
  }
}
