// Replies come from another program. Whatever the bytes, the app's reply
// reader ends the call with a value, the reported error, or a failure of
// reading or of the reply, never anything else; and a value it accepts
// writes back, through the client's encoders, into bytes that read to the
// same value, counted as many as written.
//
// The first byte of the input chooses the value the call expects and whether
// it reads error replies (as the core's ApiError); the rest is the reply.
// With its bit 0x40 the call is one of the client's operations instead, its
// reply read by that operation's generated decoders (the operation whose id
// is the second byte, else the one at that position), or with 0x60 the bytes
// are a value of one of the types the client decodes.
#include "bridge/bridged_wire.h"
#include "bridge/client_codec.h"
#include "bridge/reply_readers.h"
#include "bridge/reply_reading.h"

#include "wire_output.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <tuple>
#include <variant>

namespace {

using namespace quillet;
using namespace quillet::app;

bool isReadingOrReplyFailure(const CallFailure& failure) {
  switch (failure.kind()) {
    case CallFailure::Kind::rangeError:
    case CallFailure::Kind::formatError:
    case CallFailure::Kind::notImplemented:
    case CallFailure::Kind::noFailureDecoder:
    case CallFailure::Kind::closeStream:
    case CallFailure::Kind::bridgePanic:
    case CallFailure::Kind::unsupportedMessage:
    case CallFailure::Kind::apiError: return true;
    case CallFailure::Kind::notInitialised:
    case CallFailure::Kind::callTooLarge:
    case CallFailure::Kind::noBuffer: return false;
  }
  return false;
}

template <class Decode, class Encode>
void readAndWriteBack(std::span<const std::byte> reply, bool readsFailures, Decode decode,
                      Encode encode) {
  const auto result =
      readReply(reply, decode, readsFailures ? decodeApiErrorFailure : nullptr);
  if (!result) {
    if (!isReadingOrReplyFailure(result.error())) std::abort();
    return;
  }
  WireSerializer out;
  out.put_byte(0);
  encode(out, *result);
  WireCounter counter;
  WireSerializer counting(counter);
  counting.put_byte(0);
  encode(counting, *result);
  if (counter.size() != out.bytes().size()) std::abort();
  const auto again = readReply(out.bytes(), decode);
  if (!again || *again != *result) std::abort();
}

// A list of texts, read as the generated decoders read one.
QStringList decodeTexts(WireDeserializer& in) {
  return readList(in, 4, [&in] { return decodeText(in); });
}

// A value of several shapes one after another.
using Mixed = std::tuple<QStringList, QByteArray, std::optional<QString>, bool>;

Mixed decodeMixed(WireDeserializer& in) {
  QStringList texts = decodeTexts(in);
  QByteArray bytes = decodeBytes(in);
  std::optional<QString> text = decodeOptionalText(in);
  return {std::move(texts), std::move(bytes), std::move(text), decodeBool(in)};
}

void encodeMixed(WireSerializer& out, const Mixed& value) {
  encodeTextList(out, std::get<0>(value));
  encodeBytes(out, std::get<1>(value));
  encodeOptionalText(out, std::get<2>(value));
  encodeBool(out, std::get<3>(value));
}

void readAsGenerated(std::uint8_t choice, std::uint8_t which, std::span<const std::byte> bytes) {
  if ((choice & 0x20) != 0) {
    (void)valueReaders[which % valueReaders.size()].read(bytes);
    return;
  }
  const auto byId = std::ranges::find(replyReaders, which, &ReplyReader::id);
  const ReplyReader& reader =
      byId != replyReaders.end() ? *byId : replyReaders[which % replyReaders.size()];
  const auto result = reader.read(bytes);
  if (!result && !isReadingOrReplyFailure(result.error())) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t choice = data[0];
  if ((choice & 0x40) != 0) {
    if (size < 2) return 0;
    readAsGenerated(choice, data[1], std::as_bytes(std::span(data + 2, size - 2)));
    return 0;
  }
  const auto reply = std::as_bytes(std::span(data + 1, size - 1));
  const bool readsFailures = (choice & 0x80) != 0;
  switch (choice % 8) {
    case 0:
      readAndWriteBack(reply, readsFailures, decodeU32,
                       [](WireSerializer& out, std::uint32_t v) { encodeU32(out, v); });
      break;
    case 1:
      readAndWriteBack(reply, readsFailures, decodeU64,
                       [](WireSerializer& out, std::uint64_t v) { out.put_u64(v); });
      break;
    case 2:
      readAndWriteBack(reply, readsFailures, decodeText,
                       [](WireSerializer& out, const QString& v) { encodeText(out, v); });
      break;
    case 3:
      readAndWriteBack(reply, readsFailures, decodeOptionalU32,
                       [](WireSerializer& out, const std::optional<std::uint32_t>& v) {
                         encodeOptionalU32(out, v);
                       });
      break;
    case 4:
      readAndWriteBack(reply, readsFailures, decodeTexts,
                       [](WireSerializer& out, const QStringList& v) { encodeTextList(out, v); });
      break;
    case 5:
      readAndWriteBack(reply, readsFailures, decodeBytes,
                       [](WireSerializer& out, const QByteArray& v) { encodeBytes(out, v); });
      break;
    case 6: readAndWriteBack(reply, readsFailures, decodeMixed, encodeMixed); break;
    default:
      readAndWriteBack(
          reply, readsFailures,
          [](WireDeserializer& in) {
            decodeNothing(in);
            return std::monostate{};
          },
          [](WireSerializer&, std::monostate) {});
  }
  return 0;
}
