// Stand-in for the snapshot of the AI providers: it carries the store's
// revision and, until the provider catalogue is built, no providers.
#pragma once

#include "ops/store.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quillet {

enum class CredentialState : std::uint8_t { Missing, SessionOnly, EncryptedInVault };

// One provider as the home screen shows it.
struct ProviderFact {
  std::string id;
  std::string name;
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
  std::vector<ProviderFact> providers;
  bool operator==(const ProviderSnapshot&) const = default;
};

ProviderSnapshot provider_snapshot(StoreSlot& slot);

}  // namespace quillet
