// Bytes written as hex in tests ("03 00 00 00"), put together from pieces,
// reading a whole value out of them, and the text QTest prints for a bridged
// value that fails a compare.
#pragma once

#include "bridge/bridged_value.h"

#include "wire_deserializer.h"
#include "wire_serializer.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <expected>
#include <initializer_list>
#include <span>

namespace quillet::app {

// A value decoded from all of `bytes`, or the first failure of the read (also
// when bytes are left over).
template <class Decode>
auto decodeAll(const QByteArray& bytes, Decode decode)
    -> std::expected<decltype(decode(std::declval<quillet::WireDeserializer&>())), quillet::WireError> {
  const std::span<const std::byte> view(reinterpret_cast<const std::byte*>(bytes.constData()),
                                        static_cast<std::size_t>(bytes.size()));
  quillet::WireDeserializer in(view, view.size());
  auto value = decode(in);
  if (auto end = in.end(); !end) return std::unexpected(end.error());
  return value;
}

// "05 00 00 00" for the bytes a writer produced.
template <class Encode>
QByteArray writtenHex(Encode encode) {
  quillet::WireSerializer out;
  encode(out);
  const auto bytes = out.bytes();
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()))
      .toHex(' ')
      .toUpper();
}

QByteArray hexBytes(const char* hex);
QByteArray hexBytes(const QByteArray& hex);

// Pieces of hand-written bytes, as hex: a text as its UTF-8 byte count and
// bytes, a u32, and pieces joined.
QByteArray str(const char* utf8);
QByteArray num(quint32 value);
QByteArray wire(std::initializer_list<QByteArray> pieces);

template <class T>
  requires requires(const T& v) { v.toString(); }
char* toString(const T& value) {
  return qstrdup(value.toString().toUtf8().constData());
}

template <BridgedEnum E>
char* toString(const E& value) {
  return qstrdup(textOf(value).toUtf8().constData());
}

}  // namespace quillet::app
