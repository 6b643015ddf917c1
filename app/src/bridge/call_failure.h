// How a call of the core ends when it does not end with its value: a value,
// never an exception. The error the core itself reported (`apiError`) is the
// only kind meant to be shown to the user; every other kind is unexpected
// for the UI.
#pragma once

#include "bridge/api_error.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

namespace quillet {
class WireDeserializer;
struct WireError;
}

namespace quillet::app {

class CallFailure {
public:
  enum class Kind {
    // The core refused the call and said why: apiError() holds it.
    apiError,
    // Reading a reply: bytes missing, a negative length, an enum index
    // outside its enum.
    rangeError,
    // Reading a reply: a text that is not UTF-8.
    formatError,
    // Reading a reply: a sealed type's tag that names no variant.
    notImplemented,
    // An error reply for a call that expects none.
    noFailureDecoder,
    // The library closed the call's stream; no call expects that.
    closeStream,
    // The library broke down inside the call and said why.
    bridgePanic,
    // A reply whose first byte is no action the client knows.
    unsupportedMessage,
    // A call before the bridge was started.
    notInitialised,
    // Arguments of more bytes than a call can carry, or of other bytes than
    // were measured for it.
    callTooLarge,
    // The library gave no buffer for the arguments.
    noBuffer,
  };

  CallFailure(Kind kind, QString message) : kind_(kind), message_(std::move(message)) {}
  explicit CallFailure(ApiError error);

  // The first failure of a reply's reading.
  static CallFailure fromWireError(const WireError& error);
  static CallFailure noFailureDecoder(std::span<const std::byte> reply);
  static CallFailure closeStream();
  static CallFailure bridgePanic(QString message);
  static CallFailure unsupportedMessage(std::uint8_t action);
  static CallFailure notInitialised();
  static CallFailure callTooLarge(std::size_t size);
  static CallFailure argumentsChanged(std::size_t measured);
  static CallFailure noBuffer(std::size_t size);

  Kind kind() const { return kind_; }
  // What happened, in English, for logs and developers.
  const QString& message() const { return message_; }
  // The error the core reported; null for every other kind.
  const ApiError* apiError() const { return apiError_ ? &*apiError_ : nullptr; }

  friend bool operator==(const CallFailure&, const CallFailure&) = default;

private:
  Kind kind_;
  QString message_;
  std::optional<ApiError> apiError_;
};

// The failure decoder of every operation that reports an ApiError.
CallFailure decodeApiErrorFailure(WireDeserializer& in);

}  // namespace quillet::app
