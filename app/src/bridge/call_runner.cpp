/*
 * Does the part of a call that does not depend on its value type: it sends the arguments and, for
 * a synchronous call, wraps the reply so that the templates in the header can decode it. Both ways
 * of sending replace an absent writer with one that writes nothing, and record the call for tests
 * only once the library has taken it. The test switches are one shared static object without a
 * lock, hence bound to the UI thread.
 */
#include "bridge/call_runner.h"

namespace quillet::app {
namespace {

// The test-only switches; read and written on the UI thread alone. A reply,
// read on the library's thread, gets what it needs of them when its call is
// sent (ReplyReading).
struct TestSwitches {
  bool recordIds = false;
  std::vector<CallRunner::SentForTests> sent;
  bool checkWholeReplies = false;
};

TestSwitches& switches() {
  static TestSwitches s;
  return s;
}

CallExports exportsOf(const BridgeLibrary& library) {
  return {library.buffer_new, library.buffer_free, library.call_async};
}

const ArgumentsWriter& writerOf(const ArgumentsWriter& write) {
  // Calling an empty std::function throws, so a task without arguments gets this writer instead.
  // It is static because a reference to it is returned.
  static const ArgumentsWriter nothing = [](WireSerializer&) {};
  return write ? write : nothing;
}

void noteSent(std::int32_t id, const ArgumentsWriter& write) {
  if (!switches().recordIds) return;
  // The library's buffer is already handed over by now, so the writer runs a third time, into a
  // serializer of its own.
  WireSerializer out;
  write(out);
  const auto bytes = out.bytes();
  switches().sent.push_back({id, QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                            static_cast<qsizetype>(bytes.size()))});
}

}  // namespace

std::expected<std::span<const std::byte>, CallFailure> CallRunner::SyncReply::bytes() const {
  // Checked before the cast below, which would turn -1 into an enormous size.
  if (reply_.length < 0)
    return std::unexpected(CallFailure(
        CallFailure::Kind::rangeError,
        QStringLiteral("the library's reply claims a negative length, %1").arg(reply_.length)));
  // Null data counts as an empty reply, whatever length it claims. Otherwise the span points into
  // the library's memory and is valid only while this SyncReply lives.
  if (reply_.data == nullptr) return std::span<const std::byte>();
  return std::as_bytes(std::span(reply_.data, static_cast<std::size_t>(reply_.length)));
}

std::expected<void, CallFailure> CallRunner::send(const BridgeLibrary& library, std::int32_t id,
                                                  q_bridge_port port, const ArgumentsWriter& write) {
  auto sent = sendCall(exportsOf(library), id, port, writerOf(write));
  if (sent) noteSent(id, writerOf(write));
  return sent;
}

std::expected<CallRunner::SyncReply, CallFailure> CallRunner::sendSync(
    const BridgeLibrary& library, std::int32_t id, const ArgumentsWriter& write) {
  auto buffer = writeCallBuffer(exportsOf(library), writerOf(write));
  if (!buffer) return std::unexpected(std::move(buffer.error()));
  const std::int32_t length = buffer->length();
  const std::int32_t written = buffer->written();
  const q_bridge_sync_reply reply =
      library.call_sync(id, std::move(*buffer).handOver(), length, written);
  noteSent(id, writerOf(write));
  return SyncReply(reply, library.free_sync_reply);
}

void CallRunner::recordIdsForTests(bool on) {
  switches().recordIds = on;
  // Cleared when switched on as well, so each recording starts empty.
  switches().sent.clear();
}

std::vector<std::int32_t> CallRunner::sentIdsForTests() {
  std::vector<std::int32_t> ids;
  for (const SentForTests& call : switches().sent) ids.push_back(call.id);
  return ids;
}

std::vector<CallRunner::SentForTests> CallRunner::sentCallsForTests() { return switches().sent; }

// Calls already sent keep the setting they were sent with, because run copies it into their
// ReplyReading.
void CallRunner::checkWholeRepliesForTests(bool on) { switches().checkWholeReplies = on; }

bool CallRunner::checksWholeReplies() { return switches().checkWholeReplies; }

}  // namespace quillet::app
