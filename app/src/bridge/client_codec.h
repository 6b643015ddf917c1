// The client's encoders and decoders of the plain shapes, on the one wire
// codec that the library uses too: texts are the UI's QStrings (UTF-16) and
// byte lists QByteArrays; records, enums and sealed types build on these.
//
// A decoder returns a zero value once the reading has failed; the caller
// asks the reader for its first failure when the whole value is read.
#pragma once

#include "wire_deserializer.h"
#include "wire_serializer.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace quillet::app {

// A reader of reply bytes by the client's rules.
WireDeserializer clientReader(std::span<const std::byte> reply);

void encodeU32(WireSerializer& out, std::uint32_t value);
void encodeOptionalU32(WireSerializer& out, const std::optional<std::uint32_t>& value);
void encodeBool(WireSerializer& out, bool value);
// UTF-8 with its byte count; an unpaired surrogate is sent as U+FFFD.
void encodeText(WireSerializer& out, const QString& text);
void encodeOptionalText(WireSerializer& out, const std::optional<QString>& text);
void encodeTextList(WireSerializer& out, const QStringList& texts);
void encodeBytes(WireSerializer& out, const QByteArray& bytes);

std::uint32_t decodeU32(WireDeserializer& in);
std::uint64_t decodeU64(WireDeserializer& in);
// 0 is false, any other byte true.
bool decodeBool(WireDeserializer& in);
// Strict UTF-8; a leading U+FEFF is part of the text and stays.
QString decodeText(WireDeserializer& in);
std::optional<std::uint32_t> decodeOptionalU32(WireDeserializer& in);
std::optional<QString> decodeOptionalText(WireDeserializer& in);
QByteArray decodeBytes(WireDeserializer& in);
// The value of an operation that returns none: no bytes.
inline void decodeNothing(WireDeserializer&) {}

}  // namespace quillet::app
