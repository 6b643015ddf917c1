// What the screens are told about the provider presets: one row per preset
// as configured, one fact per preset for the home screen and the provider
// snapshot, and one descriptor per model of a preset's table.
#pragma once

#include "providers/provider.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quillet {

// In this order on the wire. The vault's credential wins when both exist.
enum class CredentialState : std::uint8_t { Missing, SessionOnly, EncryptedInVault };

struct ProviderRow {
  std::string id;
  std::string protocol;  // the preset's display name
  bool connected = false;
  bool this_run_only = false;
  std::string address;
  std::string model;
  bool needs_credential = true;
  bool operator==(const ProviderRow&) const = default;
};

struct ProviderFact {
  std::string id;
  std::string protocol;
  bool has_credential = false;
  bool connected = false;
  std::string address;
  std::string model;
  bool needs_credential = true;
  CredentialState credential = CredentialState::Missing;
  bool local = false;
  bool operator==(const ProviderFact&) const = default;
};

struct ProviderSnapshot {
  std::uint32_t revision = 0;
  std::vector<ProviderFact> providers;  // catalogue order
  bool operator==(const ProviderSnapshot&) const = default;
};

struct ModelDescriptor {
  std::string provider;
  std::string id;
  std::string name;
  std::vector<ModelCapability> capabilities;
  std::uint32_t context_k_tokens = 0;
  bool needs_credential = true;  // at the preset's default address
  bool connected = false;
  bool operator==(const ModelDescriptor&) const = default;
};

}  // namespace quillet
