/*
 * Maps the client's Qt types onto the shared wire serializer and deserializer, which do the byte
 * work and keep any failure. Optionals and lists pass the encoding or decoding of their item as a
 * callback, so an item is treated there just as it is alone. Decoded texts and byte lists are
 * copies that outlive the reply.
 */
#include "bridge/client_codec.h"

#include <QStringDecoder>
#include <QStringView>

#include <string_view>

namespace quillet::app {

WireDeserializer clientReader(std::span<const std::byte> reply) {
  return WireDeserializer(reply, reply.size(), WireReadRules::client);
}

void encodeU32(WireSerializer& out, std::uint32_t value) { out.put_u32(value); }

void encodeOptionalU32(WireSerializer& out, const std::optional<std::uint32_t>& value) {
  out.put_optional(value, [&out](std::uint32_t v) { out.put_u32(v); });
}

void encodeBool(WireSerializer& out, bool value) { out.put_bool(value); }

void encodeText(WireSerializer& out, const QString& text) {
  // The view copies nothing, and its size counts UTF-16 units, not characters or UTF-8 bytes:
  // U+1F600 is 2 units here.
  const QStringView units(text);
  out.put_utf16(std::u16string_view(units.utf16(), static_cast<std::size_t>(units.size())));
}

void encodeOptionalText(WireSerializer& out, const std::optional<QString>& text) {
  // Presence is decided by the optional, not by the QString: a null QString inside it still goes
  // out, as a text of zero units.
  out.put_optional(text, [&out](const QString& t) { encodeText(out, t); });
}

void encodeTextList(WireSerializer& out, const QStringList& texts) {
  out.put_list(texts, [&out](const QString& t) { encodeText(out, t); });
}

void encodeBytes(WireSerializer& out, const QByteArray& bytes) {
  out.put_bytes(std::as_bytes(std::span(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
}

std::uint32_t decodeU32(WireDeserializer& in) { return in.read_u32(); }

std::uint64_t decodeU64(WireDeserializer& in) { return in.read_u64(); }

bool decodeBool(WireDeserializer& in) { return in.read_bool(); }

QString decodeText(WireDeserializer& in) {
  const std::string_view utf8 = in.read_string_view();
  // Qt's own UTF-8 readers drop a leading byte order mark; the core counts it
  // as a character, so every offset into the text would be one off.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
  // With the flag, the bytes EF BB BF 61 give two units, U+FEFF and then "a" at offset 1. The
  // decoder is not asked for errors here, so malformed UTF-8 can fail the call only through the
  // reader.
  return decoder.decode(QByteArrayView(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

std::optional<std::uint32_t> decodeOptionalU32(WireDeserializer& in) {
  return in.read_optional([&in] { return in.read_u32(); });
}

std::optional<QString> decodeOptionalText(WireDeserializer& in) {
  return in.read_optional([&in] { return decodeText(in); });
}

QByteArray decodeBytes(WireDeserializer& in) {
  const std::span<const std::byte> bytes = in.read_bytes_view();
  // This constructor copies the bytes, which matters because a synchronous reply goes back to the
  // library as soon as it has been read.
  return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<qsizetype>(bytes.size()));
}

}  // namespace quillet::app
