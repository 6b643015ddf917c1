// Reading one reply of the library: its first byte says how the call ended,
// and the bytes after it hold the value, the error the core reported, or the
// library's message about its own breakdown. A pure function of the reply's
// bytes, so every reply can be tested and fuzzed without the library.
//
// Only the value and the reported error are read by the call's decoders, as
// far as they go: bytes after them are ignored, as the library writes none.
#pragma once

#include "bridge/call_failure.h"
#include "bridge/client_codec.h"

#include "q_bridge.h"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>

namespace quillet::app {

// The actions after which a value follows for the call's decoders to read.
enum class ReplyAction : std::uint8_t {
  success = Q_BRIDGE_REPLY_SUCCESS,
  failure = Q_BRIDGE_REPLY_FAILURE,
};

// Reads an error reply's value into what the call fails with. Null for the
// calls whose error replies nobody expects.
template <class Failure>
using FailureDecoder = Failure (*)(WireDeserializer& in);

// Reads the action byte. Gives success, or failure when the call can read
// the error, with the reader at the value that follows; every other reply
// ends here with its failure.
std::expected<ReplyAction, CallFailure> readReplyAction(WireDeserializer& in,
                                                        std::span<const std::byte> reply,
                                                        bool readsFailures);

// The reader's first failure, if any.
std::optional<CallFailure> readingFailure(const WireDeserializer& in);

// As readReply below, with any reader of the error's value; when `readsFailures`
// is false the call expects no error reply and `failure` never runs.
template <class Failure, class Success, class ReadFailure>
auto readReplyWith(std::span<const std::byte> reply, Success&& success, ReadFailure&& failure,
                   bool readsFailures)
    -> std::expected<std::invoke_result_t<Success&, WireDeserializer&>, Failure> {
  static_assert(std::is_constructible_v<Failure, CallFailure>);
  using Value = std::invoke_result_t<Success&, WireDeserializer&>;
  WireDeserializer in = clientReader(reply);
  const auto action = readReplyAction(in, reply, readsFailures);
  if (!action) return std::unexpected(Failure(action.error()));
  if (*action == ReplyAction::failure) {
    Failure reported = failure(in);
    if (auto broken = readingFailure(in)) return std::unexpected(Failure(std::move(*broken)));
    return std::unexpected(std::move(reported));
  }
  if constexpr (std::is_void_v<Value>) {
    success(in);
    if (auto broken = readingFailure(in)) return std::unexpected(Failure(std::move(*broken)));
    return {};
  } else {
    Value value = success(in);
    if (auto broken = readingFailure(in)) return std::unexpected(Failure(std::move(*broken)));
    return value;
  }
}

// The value that `success` reads from a success reply, or what the call
// fails with: the value of `failure` for an error reply, or a CallFailure.
// A call fails with `Failure`, which must take a CallFailure; the core's
// error types join it there, so the reading stays as it is.
template <class Failure = CallFailure, class Success>
auto readReply(std::span<const std::byte> reply, Success&& success,
               FailureDecoder<Failure> failure = nullptr)
    -> std::expected<std::invoke_result_t<Success&, WireDeserializer&>, Failure> {
  return readReplyWith<Failure>(reply, success, failure, failure != nullptr);
}

}  // namespace quillet::app
