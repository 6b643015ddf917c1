/*
 * Stands in for the library on both sides of the bridge. Towards the client, three plain functions
 * hand out buffers, take them back and accept calls, and they record each step in the
 * StandInLibrary now alive, found through one file-wide pointer. Towards the app, PostedReplies
 * posts bytes that stay owned by a heap object until the message's finaliser deletes it and counts
 * it. The rest turns bytes into hex text and back and builds expected wire bytes piece by piece.
 */
#include "bridge_test_support.h"

#include "bridge/reply_ports.h"

#include "wire_test_support.h"

#include <QtEndian>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace quillet::testing {
namespace {

// The exports are bare function pointers with no context argument, so they find their recorder
// here. It is null outside a StandInLibrary's lifetime, and calling an export then would
// dereference null.
StandInLibrary* current = nullptr;

QByteArray copyOf(const std::uint8_t* data, std::int32_t length) {
  return QByteArray(reinterpret_cast<const char*>(data), length);
}

std::uint8_t* bufferNew(std::int32_t length) {
  // The length is recorded first, so a request answered with null still shows in `asked`.
  current->asked.push_back(length);
  if (current->answersNull || length <= 0) return nullptr;
  return static_cast<std::uint8_t*>(std::calloc(static_cast<std::size_t>(length), 1));
}

void bufferFree(std::uint8_t* buffer, std::int32_t length) {
  // Copied before the free, since the bytes cannot be read afterwards.
  current->freed.push_back(copyOf(buffer, length));
  std::free(buffer);
}

void callAsync(std::int32_t id, q_bridge_port port, std::uint8_t* buffer, std::int32_t length,
               std::int32_t written) {
  current->sent.push_back({id, port, length, written, copyOf(buffer, length)});
  // A sent buffer belongs to the library from here on. The client must not give it back as well,
  // or it would be freed twice.
  std::free(buffer);
}

// Atomic because replies may be posted and finalised on different threads.
std::atomic<int> repliesGivenBack{0};

struct LibraryBytes {
  QByteArray bytes;
};

void giveBack(void* peer) {
  delete static_cast<LibraryBytes*>(peer);
  repliesGivenBack.fetch_add(1);
}

}  // namespace

bool PostedReplies::post(q_bridge_port port, const char* hex) {
  // On the heap because the bytes must outlive this function. The message points into them and
  // names this object as its peer, which giveBack later deletes.
  auto* reply = new LibraryBytes{fromHex(hex)};
  q_bridge_message message{Q_BRIDGE_MESSAGE_EXTERNAL_TYPED_DATA,
                           Q_BRIDGE_ELEMENT_UNSIGNED_BYTE,
                           reply->bytes.size(),
                           reinterpret_cast<std::uint8_t*>(reply->bytes.data()),
                           reply,
                           giveBack};
  return app::ReplyPorts::post(port, &message);
}

int PostedReplies::givenBack() { return repliesGivenBack.load(); }

void PostedReplies::resetCount() { repliesGivenBack = 0; }

StandInLibrary::StandInLibrary() { current = this; }

StandInLibrary::~StandInLibrary() { current = nullptr; }

app::CallExports StandInLibrary::exports() const { return {bufferNew, bufferFree, callAsync}; }

std::span<const std::byte> bytesOf(const QByteArray& bytes) {
  return std::as_bytes(std::span(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

QByteArray fromHex(const char* hex) {
  const auto bytes = hex_bytes(hex);
  return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<qsizetype>(bytes.size()));
}

QString hexOf(std::span<const std::byte> bytes) { return QString::fromStdString(hex_text(bytes)); }

QString hexOf(const QByteArray& bytes) { return hexOf(bytesOf(bytes)); }

}  // namespace quillet::testing

namespace quillet::app {

QByteArray num(quint32 value) {
  // The wire is little-endian whatever the host is: 258 becomes "02 01 00 00".
  const quint32 little = qToLittleEndian(value);
  return QByteArray(reinterpret_cast<const char*>(&little), sizeof little).toHex(' ');
}

QByteArray str(const char* utf8) {
  // The count is in UTF-8 bytes, not characters: "é" gives "02 00 00 00 c3 a9".
  const QByteArray bytes(utf8);
  return wire({num(quint32(bytes.size())), bytes.toHex(' ')});
}

QByteArray wire(std::initializer_list<QByteArray> pieces) {
  QByteArrayList nonEmpty;
  for (const QByteArray& piece : pieces) {
    // Joining an empty piece would leave a stray space, as str("") would after its count.
    if (!piece.isEmpty()) nonEmpty.append(piece);
  }
  return nonEmpty.join(' ');
}

}  // namespace quillet::app
