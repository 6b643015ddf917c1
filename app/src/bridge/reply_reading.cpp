/*
 * Sorts a reply by its first byte into one whose value can be read on, or a CallFailure that ends
 * the call. The reader records a failed read instead of throwing, so what was read is used only
 * after readingFailure finds nothing.
 */
#include "bridge/reply_reading.h"

namespace quillet::app {

std::expected<ReplyAction, CallFailure> readReplyAction(WireDeserializer& in,
                                                        std::span<const std::byte> reply,
                                                        bool readsFailures) {
  const std::uint8_t action = in.read_byte();
  // Asked before the switch, since the byte of a failed read could pass for an action.
  if (auto broken = readingFailure(in)) return std::unexpected(std::move(*broken));
  switch (action) {
    case Q_BRIDGE_REPLY_SUCCESS: return ReplyAction::success;
    case Q_BRIDGE_REPLY_FAILURE:
      // The error's bytes stay undecoded here, so the failure is made from the whole reply.
      if (!readsFailures) return std::unexpected(CallFailure::noFailureDecoder(reply));
      return ReplyAction::failure;
    case Q_BRIDGE_REPLY_END_OF_STREAM: return std::unexpected(CallFailure::closeStream());
    case Q_BRIDGE_REPLY_DEFECT: {
      QString message = decodeText(in);
      if (auto broken = readingFailure(in)) return std::unexpected(std::move(*broken));
      return std::unexpected(CallFailure::bridgePanic(std::move(message)));
    }
    default: return std::unexpected(CallFailure::unsupportedMessage(action));
  }
}

std::optional<CallFailure> readingFailure(const WireDeserializer& in) {
  if (const auto& error = in.error()) return CallFailure::fromWireError(*error);
  return std::nullopt;
}

}  // namespace quillet::app
