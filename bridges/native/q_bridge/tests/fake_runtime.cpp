/*
 * Keeps a copy of each accepted message under its port and lets tests ask or wait for it. One
 * mutex guards the stored replies, the malformed count and the refusal switch, so post may run on
 * a different thread from the test. An accepted post wakes the waiting calls, which then check
 * their own condition again. Call clear between tests, because this state lives as long as the
 * process.
 */
#include "fake_runtime.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>

namespace quillet::fake_runtime {
namespace {

std::mutex mutex;
std::condition_variable arrived;
std::multimap<q_bridge_port, std::vector<std::byte>> replies;
std::size_t malformed = 0;
bool refusing = false;

}  // namespace

bool post(q_bridge_port port, q_bridge_message* message) {
  std::lock_guard lock(mutex);
  if (refusing) return false;
  if (message->kind != Q_BRIDGE_MESSAGE_EXTERNAL_TYPED_DATA ||
      message->element_type != Q_BRIDGE_ELEMENT_UNSIGNED_BYTE || message->length <= 0 ||
      message->data == nullptr || message->finalizer == nullptr) {
    ++malformed;
  }
  // The bytes are copied before the finaliser runs, since the finaliser may release them. It runs
  // with the mutex held, so it must not call back into these functions.
  const auto* data = reinterpret_cast<const std::byte*>(message->data);
  replies.emplace(port, std::vector<std::byte>(data, data + message->length));
  if (message->finalizer != nullptr) message->finalizer(message->peer);
  arrived.notify_all();
  return true;
}

void refuse_posts(bool refuse) {
  std::lock_guard lock(mutex);
  refusing = refuse;
}

// Also ends a refusal, so one test's refuse_posts(true) does not reach the next.
void clear() {
  std::lock_guard lock(mutex);
  replies.clear();
  malformed = 0;
  refusing = false;
}

std::size_t reply_count() {
  std::lock_guard lock(mutex);
  return replies.size();
}

std::size_t replies_to(q_bridge_port port) {
  std::lock_guard lock(mutex);
  return replies.count(port);
}

std::optional<std::vector<std::byte>> reply_to(q_bridge_port port) {
  std::lock_guard lock(mutex);
  const auto found = replies.find(port);
  if (found == replies.end()) return std::nullopt;
  return found->second;
}

bool wait_for_replies(std::size_t count) {
  std::unique_lock lock(mutex);
  return arrived.wait_for(lock, std::chrono::minutes(1), [&] { return replies.size() >= count; });
}

std::optional<std::vector<std::byte>> wait_for_reply_to(q_bridge_port port) {
  std::unique_lock lock(mutex);
  if (!arrived.wait_for(lock, std::chrono::minutes(1), [&] { return replies.contains(port); }))
    return std::nullopt;
  return replies.find(port)->second;
}

std::size_t malformed_messages() {
  std::lock_guard lock(mutex);
  return malformed;
}

}  // namespace quillet::fake_runtime
