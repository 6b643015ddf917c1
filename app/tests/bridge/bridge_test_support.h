// What the bridge client's tests share: a stand-in for the library's buffer
// and call functions, which keeps what the client asked for and sent; bytes
// written as hex; reading a whole value out of them; and the text QTest
// prints for a bridged value that fails a compare.
#pragma once

#include "bridge/bridged_value.h"
#include "bridge/call_buffer.h"
#include "support/core_replies.h"

#include "q_bridge.h"

#include "wire_deserializer.h"
#include "wire_serializer.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <expected>
#include <initializer_list>
#include <span>
#include <vector>

namespace quillet::testing {

struct SentCall {
  std::int32_t id;
  q_bridge_port port;
  std::int32_t length;
  std::int32_t written;
  QByteArray buffer;  // all `length` bytes the library received
};

// One library per test: construct it fresh; its functions record into it.
class StandInLibrary {
public:
  StandInLibrary();
  ~StandInLibrary();
  StandInLibrary(const StandInLibrary&) = delete;
  StandInLibrary& operator=(const StandInLibrary&) = delete;

  app::CallExports exports() const;

  // bridge_buffer_new answers null from now on.
  bool answersNull = false;
  std::vector<std::int32_t> asked;  // lengths asked of bridge_buffer_new
  std::vector<SentCall> sent;       // calls of bridge_call_async
  std::vector<QByteArray> freed;    // buffers given back, as they were then
};

// Replies as the library posts them (q_bridge_message): bytes it owns,
// freed by the reply's finaliser, which counts how many were given back.
class PostedReplies {
public:
  // Posts `hex` to `port` through the app's post function; any thread.
  static bool post(q_bridge_port port, const char* hex);
  static int givenBack();
  static void resetCount();
};

// "rangeError: " and the message, to compare in one string.
using app::testing::describe;

std::span<const std::byte> bytesOf(const QByteArray& bytes);
// "02 00 00 00" → those bytes, and back.
QByteArray fromHex(const char* hex);
inline QByteArray fromHex(const QByteArray& hex) { return fromHex(hex.constData()); }
QString hexOf(std::span<const std::byte> bytes);
QString hexOf(const QByteArray& bytes);

}  // namespace quillet::testing

// The bridge's tests name these testing::, as the app's tests name their
// support (app/tests/support).
namespace quillet::app::testing {
using namespace ::quillet::testing;
}  // namespace quillet::app::testing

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
