#include "bridge_test_support.h"

namespace quillet::app {

QByteArray hexBytes(const char* hex) {
  return QByteArray::fromHex(QByteArray(hex));
}

}  // namespace quillet::app
