// BridgeHandler: the library-wide call handler, one per process. It decodes a
// call on the caller's thread, queues the task on its WorkerPool and makes
// sure every accepted call gets exactly one reply; it also keeps the table of
// calls waiting for a UI-side call-back, which no operation of this system
// fills. Created by the first accepted call and never destroyed.
#pragma once

#include "call/call_message.h"
#include "call/operation_table.h"
#include "q_bridge.h"
#include "call/worker_pool.h"

#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace quillet {

// Reads the arguments in wire order and checks that they end exactly at the
// used length; the task that runs the operation, or why the message is
// malformed. The message is freed either way.
std::expected<CallTask, std::string> decode_call(const Operation& operation, CallMessage message);

class BridgeHandler {
public:
  // The handler, created by the first caller with `workers` workers (the
  // processor count when not given); a concurrent first caller waits for it.
  static BridgeHandler& instance(std::optional<unsigned> workers = std::nullopt);

  BridgeHandler(const BridgeHandler&) = delete;
  BridgeHandler& operator=(const BridgeHandler&) = delete;

  // Decodes the arguments here, frees the message and queues the task; a
  // message that cannot be decoded is answered at once with a defect reply.
  void call_async(q_bridge_port port, const Operation& operation, CallMessage message);
  // Decodes and runs the operation here; its reply, or a defect reply.
  q_bridge_sync_reply call_sync(const Operation& operation, CallMessage message);
  // Hands a call-back's result to the call waiting for that number, if any;
  // the message is freed either way.
  void deliver_callback_output(std::int32_t callback, CallMessage message);

  WorkerPool& pool() { return pool_; }

private:
  explicit BridgeHandler(unsigned workers);
  ~BridgeHandler() = default;

  WorkerPool& pool_;
  std::mutex callbacks_mutex_;
  std::map<std::int32_t, std::move_only_function<void(CallMessage)>> waiting_callbacks_;
};

}  // namespace quillet
