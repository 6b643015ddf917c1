#include "bridge/bridged_wire.h"

#include "bridge/client_codec.h"

namespace quillet::app {

QString readText(quillet::WireDeserializer& in) { return decodeText(in); }

void putText(quillet::WireSerializer& out, const QString& text) { encodeText(out, text); }

}  // namespace quillet::app
