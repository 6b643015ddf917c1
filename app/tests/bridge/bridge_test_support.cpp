#include "bridge_test_support.h"

#include <QtEndian>

namespace quillet::app {

QByteArray hexBytes(const char* hex) {
  return QByteArray::fromHex(QByteArray(hex));
}

QByteArray hexBytes(const QByteArray& hex) {
  return QByteArray::fromHex(hex);
}

QByteArray num(quint32 value) {
  const quint32 little = qToLittleEndian(value);
  return QByteArray(reinterpret_cast<const char*>(&little), sizeof little).toHex(' ');
}

QByteArray str(const char* utf8) {
  const QByteArray bytes(utf8);
  return wire({num(quint32(bytes.size())), bytes.toHex(' ')});
}

QByteArray wire(std::initializer_list<QByteArray> pieces) {
  QByteArrayList nonEmpty;
  for (const QByteArray& piece : pieces) {
    if (!piece.isEmpty()) nonEmpty.append(piece);
  }
  return nonEmpty.join(' ');
}

}  // namespace quillet::app
