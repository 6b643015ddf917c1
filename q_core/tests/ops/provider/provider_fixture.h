// A store with its vault absent, unlocked or locked, and a loopback fake that
// answers both chat APIs, for the tests of the provider operations.
#pragma once

#include "ops/provider/provider_connection.h"
#include "ops/provider/provider_listing.h"
#include "ops/taught/vault_lifecycle.h"
#include "support/fake_provider/fake_chat_api.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet::testing {

// Also searched for in raw requests and decrypted entries, so it must not occur there for any
// other reason.
inline const std::string kSecret = "sk-live-5b7e0c2d91aa4f38";

enum class VaultAt { Absent, Unlocked, Locked };

struct ProviderFixture {
  // Locked means created and then locked, so an empty vault exists that unlock() can open later.
  // The fake answers chat requests as soon as the constructor is done.
  explicit ProviderFixture(VaultAt at = VaultAt::Unlocked) {
    if (at != VaultAt::Absent) t.create_vault();
    if (at == VaultAt::Locked) t.lock_vault();
    serve_chat_apis(fake);
  }

  Result<ProviderRow> connect(std::string_view credential, std::optional<std::string_view> address,
                              std::optional<std::string_view> model = std::nullopt,
                              std::string_view id = "openai") {
    // The credential is passed on untrimmed, and a missing address or model stays nullopt, so
    // tests see how connect_provider itself treats them.
    return connect_provider(id, SecretText(credential), address, model, t.slot);
  }
  Result<ProviderRow> configure(std::optional<std::string_view> address,
                                std::optional<std::string_view> model = std::nullopt,
                                std::string_view id = "openai") {
    return configure_provider(id, address, model, t.slot);
  }
  void unlock() {
    // In a void helper ASSERT_TRUE leaves only the helper: the failure is recorded, but the
    // calling test runs on with the vault still locked.
    ASSERT_TRUE(vault_unlock_with_passphrase(SecretText("passphrase"), t.slot).has_value());
  }
  ProviderFact fact(std::string_view id = "openai") {
    const auto facts = provider_facts(t.slot);
    const auto it = std::ranges::find(facts, id, &ProviderFact::id);
    EXPECT_NE(it, facts.end()) << id;
    // An unknown id fails the test but yields a default fact, so the end iterator is never
    // dereferenced.
    return it == facts.end() ? ProviderFact{} : *it;
  }
  std::string url() const { return fake.url(); }
  // Every byte the fake has received, all requests together.
  std::string received() const {
    std::string all;
    for (const auto& request : fake.requests()) all += request.raw;
    return all;
  }

  TestStore t;
  FakeProvider fake;
};

}  // namespace quillet::testing
