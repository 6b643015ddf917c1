// How a call of the core ends when it does not end with its value: a value,
// never an exception. Every kind here is unexpected for the UI; only the
// errors that the core itself reports are meant to be shown to the user, and
// they travel beside these, not as one of them.
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

namespace quillet {
struct WireError;
}

namespace quillet::app {

class CallFailure {
public:
  enum class Kind {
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

  friend bool operator==(const CallFailure&, const CallFailure&) = default;

private:
  Kind kind_;
  QString message_;
};

}  // namespace quillet::app
