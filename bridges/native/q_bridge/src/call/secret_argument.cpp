/*
 * Hands the message's string view straight to SecretText, without a std::string between.
 */
#include "call/secret_argument.h"

namespace quillet {

SecretText decode_secret(WireDeserializer& in) { return SecretText(in.read_string_view()); }

}  // namespace quillet
