/*
 * Writes the provider presets, their facts and their models for the UI, and reads back the id that
 * names a preset. A provider snapshot is a revision and a list of facts, and the home snapshot
 * uses the same fact encoder, so both change together.
 */
#include "encode_provider_records.h"

namespace quillet {

void encode_provider_id(WireSerializer& out, const ProviderId& id) { out.put_string(id.id); }

ProviderId decode_provider_id(WireDeserializer& in) { return ProviderId{in.read_string()}; }

void encode_provider_row(WireSerializer& out, const ProviderRow& row) {
  out.put_string(row.id);
  out.put_string(row.protocol);
  out.put_bool(row.connected);
  out.put_bool(row.this_run_only);
  out.put_string(row.address);
  out.put_string(row.model);
  out.put_bool(row.needs_credential);
}

// Not a longer encode_provider_row: has_credential comes before connected, and this_run_only is
// absent. A reader written for rows would take the first flag, has_credential, for connected.
void encode_provider_fact(WireSerializer& out, const ProviderFact& fact) {
  out.put_string(fact.id);
  out.put_string(fact.protocol);
  out.put_bool(fact.has_credential);
  out.put_bool(fact.connected);
  out.put_string(fact.address);
  out.put_string(fact.model);
  out.put_bool(fact.needs_credential);
  encode_credential_state(out, fact.credential);
  out.put_bool(fact.local);
}

void encode_provider_snapshot(WireSerializer& out, const ProviderSnapshot& snapshot) {
  out.put_u32(snapshot.revision);
  out.put_list(snapshot.providers,
               [&out](const ProviderFact& fact) { encode_provider_fact(out, fact); });
}

void encode_model_descriptor(WireSerializer& out, const ModelDescriptor& model) {
  out.put_string(model.provider);
  out.put_string(model.id);
  out.put_string(model.name);
  // A list of enum values, each written by its own encoder; a model without capabilities gives an
  // empty list.
  out.put_list(model.capabilities,
               [&out](ModelCapability capability) { encode_model_capability(out, capability); });
  out.put_u32(model.context_k_tokens);
  out.put_bool(model.needs_credential);
  out.put_bool(model.connected);
}

}  // namespace quillet
