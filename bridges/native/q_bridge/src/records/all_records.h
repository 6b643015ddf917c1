// Every bridged type's encode_<type>(out, value) and, for the types that come
// as arguments, decode_<type>(in): what the generated operation table calls.
// Records and enums are generated from bridge.api (generated_records.h);
// errors and the other sealed types are written here by hand.
#pragma once

#include "generated_records.h"
#include "records/error_records.h"
#include "records/sealed_records.h"
