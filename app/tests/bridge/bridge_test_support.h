// A stand-in for the library's buffer and call functions, which keeps what
// the client asked for and sent, and reply bytes written as hex.
#pragma once

#include "bridge/call_buffer.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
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

// "rangeError: " and the message, to compare in one string.
QString describe(const app::CallFailure& failure);

std::span<const std::byte> bytesOf(const QByteArray& bytes);
// "02 00 00 00" → those bytes, and back.
QByteArray fromHex(const char* hex);
QString hexOf(std::span<const std::byte> bytes);
QString hexOf(const QByteArray& bytes);

}  // namespace quillet::testing
