// One call of the core, told once for every operation. A call is described
// by a CallTask (the operation's id, the writer of its arguments, the
// decoder of its value and that of the core's error) and run by the
// CallRunner, which keeps nothing between calls:
//
//   Pending<CallResult<WorkspaceSnapshot>> api::workspaceSnapshot(quint32 session) {
//     return BridgeEntry::call(CallTask<WorkspaceSnapshot>{
//         .id = 126,
//         .arguments = [&](WireSerializer& out) { encodeU32(out, session); },
//         .success = decodeWorkspaceSnapshot,
//         .failure = decodeApiErrorFailure});
//   }
//
// An asynchronous call opens its reply port, writes its arguments into a
// buffer from the library and hands it over. The reply is read on the
// library's thread that posts it, with nothing but the call's decoders and
// what was fixed when it was sent; only the value read reaches the UI
// thread, where the pending result completes once. The arguments are written
// before the call returns, so the writer may refer to its caller's values.
#pragma once

#include "bridge/call_buffer.h"
#include "bridge/call_failure.h"
#include "bridge/pending.h"
#include "bridge/reply_ports.h"
#include "bridge/reply_reading.h"

#include "bridge_library.h"
#include "q_bridge.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace quillet::app {

// How every call of the core ends: its value or why not.
template <class T>
using CallResult = std::expected<T, CallFailure>;

// Reads an operation's value; `void` for an operation without one.
template <class T>
using SuccessDecoder = T (*)(WireDeserializer& in);

template <class T>
struct CallTask {
  std::int32_t id = 0;
  // Writes the arguments in the operation's order; it runs twice, to measure
  // and to write. Empty for an operation without arguments.
  ArgumentsWriter arguments;
  SuccessDecoder<T> success = nullptr;
  // decodeApiErrorFailure; null for the operations without an error type,
  // whose error replies nobody expects.
  FailureDecoder<CallFailure> failure = nullptr;
};

// How a call's reply is read: fixed when the call is sent, so that a reply
// read on any thread reads nothing that the UI thread may change meanwhile.
template <class T>
struct ReplyReading {
  SuccessDecoder<T> success = nullptr;
  FailureDecoder<CallFailure> failure = nullptr;
  // A reply with bytes after its value or error fails the call (tests only).
  bool whole = false;
};

// A pending result that is already there, for a call refused before it was
// sent.
template <class T>
Pending<CallResult<T>> failedAtOnce(CallFailure failure) {
  return Pending<CallResult<T>>::done(std::unexpected(std::move(failure)));
}

class CallRunner {
public:
  // Sends the call; its pending result is already done when the call could
  // not be sent. UI thread only.
  template <class T>
  Pending<CallResult<T>> run(const BridgeLibrary& library, CallTask<T> task) const;

  // The synchronous call, answered on the calling thread; the reply is given
  // back to the library once it has been read, whether or not it could be.
  template <class T>
  CallResult<T> runSync(const BridgeLibrary& library, const CallTask<T>& task) const;

  // How a reply ends its call; any thread.
  template <class T>
  static CallResult<T> read(std::span<const std::byte> reply, const ReplyReading<T>& reading);

  // For tests: keeps every call sent from now on, or stops and forgets
  // them. A call is kept with its id and its arguments, which its writer
  // writes once more, into a buffer of the test's.
  static void recordIdsForTests(bool on);
  static std::vector<std::int32_t> sentIdsForTests();
  struct SentForTests {
    std::int32_t id;
    QByteArray arguments;
  };
  static std::vector<SentForTests> sentCallsForTests();
  // For tests: a reply with bytes after its value or error fails the call,
  // which shows a decoder that reads less than the library writes. Off in
  // the product, which ignores such bytes.
  static void checkWholeRepliesForTests(bool on);

private:
  // A call's result read off the UI thread, on its way to its pending result.
  template <class T>
  struct ReadResult final : ReplyPorts::Decoded {
    explicit ReadResult(CallResult<T> result) : result(std::move(result)) {}
    CallResult<T> result;
  };

  // The library's reply to a synchronous call, given back to it once.
  class SyncReply {
  public:
    SyncReply(q_bridge_sync_reply reply, decltype(&::bridge_free_sync_reply) free)
        : reply_(reply), free_(free) {}
    SyncReply(SyncReply&& other) noexcept
        : reply_(other.reply_), free_(std::exchange(other.free_, nullptr)) {}
    SyncReply& operator=(SyncReply&&) = delete;
    ~SyncReply() {
      if (free_ != nullptr) free_(reply_);
    }
    std::expected<std::span<const std::byte>, CallFailure> bytes() const;

  private:
    q_bridge_sync_reply reply_;
    decltype(&::bridge_free_sync_reply) free_;
  };

  static std::expected<void, CallFailure> send(const BridgeLibrary& library, std::int32_t id,
                                               q_bridge_port port, const ArgumentsWriter& write);
  static std::expected<SyncReply, CallFailure> sendSync(const BridgeLibrary& library,
                                                        std::int32_t id,
                                                        const ArgumentsWriter& write);
  // The switch of the tests, read on the UI thread when a call is sent.
  static bool checksWholeReplies();
};

template <class T>
Pending<CallResult<T>> CallRunner::run(const BridgeLibrary& library, CallTask<T> task) const {
  const ReplyReading<T> reading{task.success, task.failure, checksWholeReplies()};
  Pending<CallResult<T>> pending;
  const q_bridge_port port = ReplyPorts::open(
      [reading](std::span<const std::byte> reply) -> std::unique_ptr<ReplyPorts::Decoded> {
        return std::make_unique<ReadResult<T>>(read<T>(reply, reading));
      },
      [pending](std::unique_ptr<ReplyPorts::Decoded> value) {
        pending.complete(std::move(static_cast<ReadResult<T>&>(*value).result));
      });
  if (auto sent = send(library, task.id, port, task.arguments); !sent) {
    ReplyPorts::close(port);
    return failedAtOnce<T>(std::move(sent.error()));
  }
  return pending;
}

template <class T>
CallResult<T> CallRunner::runSync(const BridgeLibrary& library, const CallTask<T>& task) const {
  auto reply = sendSync(library, task.id, task.arguments);
  if (!reply) return std::unexpected(std::move(reply.error()));
  const auto bytes = reply->bytes();
  if (!bytes) return std::unexpected(bytes.error());
  return read<T>(*bytes, ReplyReading<T>{task.success, task.failure, checksWholeReplies()});
}

template <class T>
CallResult<T> CallRunner::read(std::span<const std::byte> reply, const ReplyReading<T>& reading) {
  if (!reading.whole) return readReply(reply, reading.success, reading.failure);
  // end() keeps its failure in the reader, where the reading finds it.
  const auto whole = [success = reading.success](WireDeserializer& in) -> T {
    if constexpr (std::is_void_v<T>) {
      success(in);
      (void)in.end();
    } else {
      T value = success(in);
      (void)in.end();
      return value;
    }
  };
  const auto failureWhole = [failure = reading.failure](WireDeserializer& in) {
    CallFailure reported = failure(in);
    (void)in.end();
    return reported;
  };
  return readReplyWith<CallFailure>(reply, whole, failureWhole, reading.failure != nullptr);
}

}  // namespace quillet::app
