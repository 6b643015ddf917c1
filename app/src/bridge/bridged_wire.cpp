#include "bridge/bridged_wire.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringDecoder>

#include <string>
#include <string_view>

namespace quillet::app {

QString readText(quillet::WireDeserializer& in) {
  // Straight from the reply's bytes: a snapshot holds tens of thousands of
  // texts, and the reply outlives the read.
  const std::string_view bytes = in.read_string_view();
  // The default decoder drops a leading byte order mark; the core counts it.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
  return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

void putText(quillet::WireSerializer& out, const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  out.put_string(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

}  // namespace quillet::app
