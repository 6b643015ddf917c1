// The provider presets as the UI reads them: one row per preset as
// configured, one fact per preset for the home screen and the provider
// snapshot, the models of the presets; and the preset id the UI names one by.
//
// Each record is its fields in order, nothing between; encoding cannot fail.
#pragma once

#include "wire_deserializer.h"
#include "wire_enums.h"
#include "wire_serializer.h"

#include "providers/provider.h"
#include "providers/provider_id.h"
#include "providers/provider_rows.h"

namespace quillet {

void encode_provider_id(WireSerializer& out, const ProviderId& id);
ProviderId decode_provider_id(WireDeserializer& in);

void encode_provider_row(WireSerializer& out, const ProviderRow& row);
void encode_provider_fact(WireSerializer& out, const ProviderFact& fact);
void encode_provider_snapshot(WireSerializer& out, const ProviderSnapshot& snapshot);
void encode_model_descriptor(WireSerializer& out, const ModelDescriptor& model);

}  // namespace quillet
