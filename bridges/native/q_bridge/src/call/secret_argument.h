// Passphrases and credentials arrive as texts; they go straight from the
// message into a wiping buffer.
#pragma once

#include "platform/secret_bytes.h"
#include "wire_deserializer.h"

namespace quillet {

SecretText decode_secret(WireDeserializer& in);

}  // namespace quillet
