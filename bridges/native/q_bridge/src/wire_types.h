// Every bridged type's encode_<type>(out, value) and, for the types that come
// as arguments, decode_<type>(in): what the generated operation table calls.
#pragma once

#include "encode_conversation_records.h"
#include "encode_provider_records.h"
#include "encode_snapshots.h"
#include "encode_vault_records.h"
#include "wire_document_records.h"
#include "wire_enums.h"
#include "wire_errors.h"
