/*
 * Builds what is shown of the provider presets: rows, facts, models and a snapshot. For each
 * preset in the catalogue, preset_state gathers the entries and judges whether they are usable;
 * row_of turns that state into a row, and fact_of builds on the row and adds where the credential
 * is held. The model list and the single-row lookup both start from the full list of rows, so they
 * agree on what connected means.
 */
#include "ops/provider/provider_listing.h"

#include "ops/provider/provider_entries.h"
#include "providers/catalogue.h"

#include <algorithm>

namespace quillet {
namespace {

// A preset as its entries make it, before it becomes a row or a fact.
struct PresetState {
  const Provider* preset = nullptr;
  PresetEntries entries;
  bool usable = false;

  std::string address() const {
    const auto& entry = entries.entry();
    return entry ? entry->address : std::string(preset->base_url());
  }
  std::string model() const {
    const auto& entry = entries.entry();
    return entry ? entry->model : std::string(preset->default_model());
  }
};

PresetState preset_state(const Provider& preset, StoreSlot& slot) {
  // The initializer leaves usable at false; it is set only once there is an entry to judge.
  PresetState state{&preset, preset_entries(slot, preset.id())};
  const auto& entry = state.entries.entry();
  state.usable = entry && provider_usable(preset, *entry);
  return state;
}

bool holds_credential(const std::optional<ProviderEntry>& entry) {
  return entry && !entry->credential.empty();
}

ProviderRow row_of(const PresetState& state) {
  const std::string address = state.address();
  // this_run_only is about a credential that would be lost with the run: an entry without one, for
  // an address that needs none, gives false even when the vault holds nothing.
  return ProviderRow{
      .id = std::string(state.preset->id()),
      .protocol = std::string(state.preset->display_name()),
      .connected = state.usable,
      .this_run_only = state.usable && !state.entries.vault && holds_credential(state.entries.run),
      .address = address,
      .model = state.model(),
      .needs_credential = state.preset->needs_credential(address),
  };
}

CredentialState credential_state(const PresetEntries& entries) {
  // The test is for a credential, not for an entry, so an entry with an empty credential still
  // counts as Missing.
  if (holds_credential(entries.vault)) return CredentialState::EncryptedInVault;
  if (holds_credential(entries.run)) return CredentialState::SessionOnly;
  return CredentialState::Missing;
}

ProviderFact fact_of(const PresetState& state) {
  const ProviderRow row = row_of(state);
  const CredentialState credential = credential_state(state.entries);
  // has_credential and connected answer different questions: a usable entry for a loopback address
  // may have no credential and still be connected.
  return ProviderFact{
      .id = row.id,
      .protocol = row.protocol,
      .has_credential = credential != CredentialState::Missing,
      .connected = row.connected,
      .address = row.address,
      .model = row.model,
      .needs_credential = row.needs_credential,
      .credential = credential,
      .local = is_loopback_address(row.address),
  };
}

template <class Build>
auto for_each_preset(StoreSlot& slot, Build&& build) {
  // The call inside decltype is never run; it only names the element type, ProviderRow for row_of
  // and ProviderFact for fact_of.
  std::vector<decltype(build(PresetState{}))> out;
  for (const Provider* preset : catalogue()) out.push_back(build(preset_state(*preset, slot)));
  return out;
}

}  // namespace

std::vector<ProviderRow> providers(StoreSlot& slot) { return for_each_preset(slot, row_of); }

std::vector<ProviderFact> provider_facts(StoreSlot& slot) { return for_each_preset(slot, fact_of); }

std::vector<ModelDescriptor> models(StoreSlot& slot) {
  const std::vector<ProviderRow> rows = providers(slot);
  std::vector<ModelDescriptor> out;
  for (const Provider* preset : catalogue()) {
    const auto row = std::ranges::find(rows, preset->id(), &ProviderRow::id);
    // The flag belongs to the preset, so its models all share it; a preset without a row counts as
    // not connected.
    const bool connected = row != rows.end() && row->connected;
    for (const ModelEntry& model : preset->models()) {
      out.push_back(ModelDescriptor{
          .provider = std::string(preset->id()),
          .id = std::string(model.id),
          .name = std::string(model.display_name),
          .capabilities = {model.capabilities.begin(), model.capabilities.end()},
          .context_k_tokens = model.context_thousands,
          .needs_credential = preset->needs_credential(preset->base_url()),
          .connected = connected,
      });
    }
  }
  return out;
}

ProviderSnapshot provider_snapshot(StoreSlot& slot) {
  ProviderSnapshot snapshot;
  // The revision is read before the facts. If it is raised while they are gathered, the snapshot
  // carries the older number with possibly newer facts, not a new number on old facts.
  snapshot.revision = store_revision(slot);
  snapshot.providers = provider_facts(slot);
  return snapshot;
}

Result<ProviderRow> provider_row(std::string_view id, StoreSlot& slot) {
  std::vector<ProviderRow> rows = providers(slot);
  const auto row = std::ranges::find(rows, id, &ProviderRow::id);
  // An id outside the catalogue has no row; a preset that was never connected does have one,
  // filled with its defaults.
  if (row == rows.end()) return fail(api_error::ProviderUnavailable{std::string(id)});
  return std::move(*row);
}

}  // namespace quillet
