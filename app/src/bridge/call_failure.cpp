/*
 * Builds the failures a call can end with, pairing a kind with an English message that carries the
 * detail at hand, such as a size or an action. Only the constructor from an ApiError fills
 * apiError_; the factories go through the two-argument constructor and leave it empty, so
 * apiError() gives null for them.
 */
#include "bridge/call_failure.h"

#include "wire_deserializer.h"

#include <QStringList>

namespace quillet::app {

// The message must be taken before the error is moved away. Members are initialised in the order
// they are declared, so message_ has to stay declared ahead of apiError_.
CallFailure::CallFailure(ApiError error)
    : kind_(Kind::apiError), message_(error.toString()), apiError_(std::move(error)) {}

CallFailure decodeApiErrorFailure(WireDeserializer& in) { return CallFailure(decodeApiError(in)); }

CallFailure CallFailure::fromWireError(const WireError& error) {
  const QString message = QString::fromStdString(error.message);
  // There is no default case, so a compiler that checks enum switches can point out a newly added
  // fault.
  switch (error.fault) {
    case WireFault::invalid_utf8: return {Kind::formatError, message};
    case WireFault::unknown_variant: return {Kind::notImplemented, message};
    case WireFault::bytes_missing:
    case WireFault::length_out_of_range:
    case WireFault::enum_out_of_range:
    case WireFault::end_mismatch: break;
  }
  return {Kind::rangeError, message};
}

CallFailure CallFailure::noFailureDecoder(std::span<const std::byte> reply) {
  QStringList numbers;
  numbers.reserve(static_cast<qsizetype>(reply.size()));
  // The bytes are listed in decimal: 0x01 0xff reads [1, 255], and an empty reply gives [].
  for (const std::byte b : reply) numbers.append(QString::number(std::to_integer<unsigned>(b)));
  return {Kind::noFailureDecoder,
          QStringLiteral("an error reply arrived, but the call has no decoder for it: [%1]")
              .arg(numbers.join(QStringLiteral(", ")))};
}

CallFailure CallFailure::closeStream() {
  return {Kind::closeStream, QStringLiteral("the library closed the call's stream")};
}

CallFailure CallFailure::bridgePanic(QString message) {
  return {Kind::bridgePanic, std::move(message)};
}

CallFailure CallFailure::unsupportedMessage(std::uint8_t action) {
  return {Kind::unsupportedMessage,
          QStringLiteral("Unsupported message (action=%1)").arg(unsigned{action})};
}

CallFailure CallFailure::notInitialised() {
  return {Kind::notInitialised,
          QStringLiteral("the bridge has not been initialised: await its start-up first")};
}

CallFailure CallFailure::callTooLarge(std::size_t size) {
  return {Kind::callTooLarge,
          QStringLiteral("the call's arguments take %1 bytes, more than the 2147483647 a call "
                         "can carry")
              .arg(size)};
}

// Shares its kind with callTooLarge, so only the message tells the two apart.
CallFailure CallFailure::argumentsChanged(std::size_t measured) {
  return {Kind::callTooLarge,
          QStringLiteral("the call's arguments were not written as the %1 bytes measured for them")
              .arg(measured)};
}

// The size is the length asked for, not the bytes measured: a call without arguments reports 8.
CallFailure CallFailure::noBuffer(std::size_t size) {
  return {Kind::noBuffer,
          QStringLiteral("the library gave no buffer of %1 bytes for the call's arguments").arg(size)};
}

}  // namespace quillet::app
