/*
 * Turns a call message into a task and sees to its reply. Decoding happens on the calling thread
 * for both kinds of call; an asynchronous task then goes to the worker pool and posts its reply
 * from there, while a synchronous one runs in place and returns it. Exceptions in decoding or
 * running become defect replies.
 */
#include "call/bridge_handler.h"

#include "call/defect_guard.h"
#include "platform/processor_count.h"
#include "call/reply_post.h"

#include <expected>
#include <string>
#include <utility>

namespace quillet {
namespace {

std::once_flag handler_created;
// Never deleted, so no static destructor can take it away from workers still running at process
// exit.
BridgeHandler* handler = nullptr;

// The task step on a worker: run, encode, post; a defect is answered instead.
void run_task(q_bridge_port port, CallTask& task) {
  // The task is evaluated as an argument, so if it throws, post_reply has not started and the
  // defect reply is the only one.
  auto defect = catch_defect([&] { post_reply(port, task()); });
  if (defect) post_reply(port, defect_reply(*defect));
}

}  // namespace

std::expected<CallTask, std::string> decode_call(const Operation& operation,
                                                 CallMessage message) {
  // Has to come before reader(), which casts the lengths to size_t: a capacity of -1 would turn
  // into a huge size.
  if (auto why = message.unreadable()) return std::unexpected(std::move(*why));
  WireDeserializer in = message.reader();
  std::optional<CallTask> task;
  if (auto defect = catch_defect([&] { task = operation.decode(in); }))
    return std::unexpected(std::move(*defect));
  if (auto end = in.end(); !end) return std::unexpected(std::move(end.error().message));
  // The message is freed once decoding is over, so the task must own its arguments and not point
  // into the buffer.
  return std::move(*task);
}

BridgeHandler& BridgeHandler::instance(std::optional<unsigned> workers) {
  // If the constructor throws, the flag stays unset and the next caller tries again. After a
  // success, later worker counts are ignored.
  std::call_once(handler_created,
                 [&] { handler = new BridgeHandler(workers.value_or(processor_count())); });
  return *handler;
}

BridgeHandler::BridgeHandler(unsigned workers) : pool_(WorkerPool::start(workers)) {}

void BridgeHandler::call_async(q_bridge_port port, const Operation& operation,
                               CallMessage message) {
  auto task = decode_call(operation, std::move(message));
  if (!task) {
    post_reply(port, defect_reply(task.error()));
    return;
  }
  // An exception from submit is left to dispatch_call, whose guard answers it.
  pool_.submit([port, task = std::move(*task)]() mutable { run_task(port, task); });
}

q_bridge_sync_reply BridgeHandler::call_sync(const Operation& operation, CallMessage message) {
  auto task = decode_call(operation, std::move(message));
  if (!task) return to_sync_reply(defect_reply(task.error()));
  std::optional<Reply> reply;
  if (auto defect = catch_defect([&] { reply = (*task)(); }))
    return to_sync_reply(defect_reply(*defect));
  return to_sync_reply(std::move(*reply));
}

void BridgeHandler::deliver_callback_output(std::int32_t callback, CallMessage message) {
  std::lock_guard lock(callbacks_mutex_);
  const auto waiting = waiting_callbacks_.find(callback);
  if (waiting == waiting_callbacks_.end()) return;
  auto deliver = std::move(waiting->second);
  // Taken out before it runs, so a number is served at most once. The mutex is still held during
  // the delivery, which therefore must not call this method again.
  waiting_callbacks_.erase(waiting);
  deliver(std::move(message));
}

}  // namespace quillet
