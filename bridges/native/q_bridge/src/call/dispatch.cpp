/*
 * Looks an id up in the operation table, checks that the operation has the mode of the entry point
 * used, and passes the message to the handler. A wrong id or mode is answered here without
 * creating the handler. A guard around the handler turns what it throws into a defect reply.
 */
#include "call/dispatch.h"

#include "call/bridge_handler.h"
#include "call/defect_guard.h"
#include "call/operation_table.h"
#include "call/reply_post.h"

#include <string>

namespace quillet {
namespace {

// The defect message of a call that must not have been made.
std::string unreachable(std::int32_t id, const Operation* operation, CallMode wanted) {
  std::string why = "internal error: entered unreachable code: ";
  // Handled first, because the lines below read the operation's name.
  if (operation == nullptr) return why + "operation id " + std::to_string(id) + " names no operation";
  why += "operation " + std::to_string(id) + " (" + std::string(operation->name) + ")";
  return why + (wanted == CallMode::sync ? " is not synchronous" : " is only synchronous");
}

}  // namespace

// Ids count from 1: in a table of three, id 1 is entry 0 and id 3 is entry 2, while 0 and 4 give
// null. Negative ids are turned away before the cast to an unsigned type.
const Operation* find_operation(std::int32_t id) {
  const auto table = operation_table();
  if (id < 1 || static_cast<std::size_t>(id) > table.size()) return nullptr;
  return &table[static_cast<std::size_t>(id) - 1];
}

void dispatch_call(std::int32_t id, q_bridge_port port, CallMessage message) {
  const Operation* operation = find_operation(id);
  if (operation == nullptr || operation->mode != CallMode::async) {
    message.release();
    post_reply(port, defect_reply(unreachable(id, operation, CallMode::async)));
    return;
  }
  // Creating the handler may fail (no thread to be had): still one reply.
  auto defect = catch_defect(
      [&] { BridgeHandler::instance().call_async(port, *operation, std::move(message)); });
  if (defect) post_reply(port, defect_reply(*defect));
}

q_bridge_sync_reply dispatch_sync_call(std::int32_t id, CallMessage message) {
  const Operation* operation = find_operation(id);
  if (operation == nullptr || operation->mode != CallMode::sync) {
    message.release();
    return to_sync_reply(defect_reply(unreachable(id, operation, CallMode::sync)));
  }
  // Filled only when the guarded step finishes; after a defect it is dropped for the defect reply.
  q_bridge_sync_reply reply{};
  auto defect =
      catch_defect([&] { reply = BridgeHandler::instance().call_sync(*operation, std::move(message)); });
  if (defect) return to_sync_reply(defect_reply(*defect));
  return reply;
}

}  // namespace quillet
