// The error vocabulary on the wire: an ApiError after a failure reply's action
// byte or inside a snapshot, with its nested Refusal or NetworkRefusal written
// in place, tag first, even when the variant has no fields. The library reads
// only a Refusal, which the UI sends back inside an import report.
#pragma once

#include "types/api_error.h"
#include "wire_deserializer.h"
#include "wire_serializer.h"

namespace quillet {

void encode_api_error(WireSerializer& out, const ApiError& error);
void encode_refusal(WireSerializer& out, const Refusal& refusal);
void encode_network_refusal(WireSerializer& out, const NetworkRefusal& refusal);

// An unknown tag fails the reader as an unknown variant; the value returned
// then is of no use.
Refusal decode_refusal(WireDeserializer& in);

}  // namespace quillet
