/*
 * Tests the three vault functions that set, look up and remove a provider's entry, below the
 * checks that connecting makes. Each goes through a fixture helper that runs it as one step on a
 * store whose vault lies in a temporary directory. Results are compared as whole entries, and the
 * bytes of vault.qv show whether something was written and whether a credential can be read there.
 */
#include "ops/provider/provider_credentials.h"

#include "support/temp_dir.h"
#include "support/test_store.h"
#include "ops/taught/vault_lifecycle.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

// The last test searches the files for the middle part of this value, so the two have to be
// changed together.
const std::string kCredential = "sk-proj-9f2c41d7e8a34b6c";

ProviderEntry entry(std::string credential, std::string address, std::string model) {
  ProviderEntry e;
  e.credential = SecretText(credential);
  e.address = address;
  // Fixed, whatever address is passed; an entry for another host has to set its own origin
  // afterwards.
  e.origin = "https://api.example.com:443";
  e.model = std::move(model);
  return e;
}

// The data directory is set before the vault is created, so that vault.qv ends up in dir, where
// file() reads it.
struct Fixture {
  Fixture() {
    EXPECT_TRUE(set_data_dir(dir.path().string(), t.slot));
    EXPECT_TRUE(vault_create_with_passphrase(SecretText("passphrase"), t.slot));
  }
  Result<void> set(std::string_view id, const ProviderEntry& e) {
    return t.step([&](Store& s) { return set_provider_credential_in_vault(s.vault, id, e); });
  }
  Result<void> remove(std::string_view id) {
    return t.step([&](Store& s) { return remove_provider_credential_in_vault(s.vault, id); });
  }
  // Two levels of answer: an error when the vault is locked, and a value holding nullopt when it
  // is open but has no entry for the id.
  Result<std::optional<ProviderEntry>> lookup(std::string_view id) {
    return t.step([&](Store& s) { return provider_credentials_in_vault(s.vault, id); });
  }
  // The lookup of an unlocked vault.
  std::optional<ProviderEntry> found(std::string_view id) {
    auto got = lookup(id);
    EXPECT_TRUE(got.has_value()) << got.error().describe();
    return got.value_or(std::nullopt);
  }
  std::string file() const { return testing::read_file(dir / "vault.qv"); }

  // Declared before the store, so it is destroyed after it and the directory outlasts the store
  // that writes there.
  testing::TempDir dir;
  testing::TestStore t;
};

TEST(ProviderCredentials, EntriesAreKeptByTheirExactId) {
  Fixture f;
  ASSERT_TRUE(f.set("openai", entry("old", "https://api.example.com/v1", "m1")));
  // Differs from the first entry in all four fields, so a field left over from the old one would
  // fail the comparison.
  const ProviderEntry replacement = [] {
    ProviderEntry e = entry(kCredential, "https://other.example.net/v1", "m2");
    e.origin = "https://other.example.net:443";
    return e;
  }();
  ASSERT_TRUE(f.set("openai", replacement));
  ASSERT_TRUE(f.set("anthropic", entry("a", "https://api.example.com", "c")));

  struct Case {
    const char* name;
    const char* id;
    std::optional<ProviderEntry> found;
  };
  const Case cases[] = {
      {"every field replaced together", "openai", replacement},
      {"another letter case", "OpenAI", std::nullopt},
      {"a trailing space", "openai ", std::nullopt},
      {"an id never set", "mistral", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(f.found(c.id), c.found);
  }
  // Three sets under two ids: the second openai entry replaced the first instead of joining it.
  EXPECT_EQ(f.t.step([](Store& s) { return s.vault.model()->providers.size(); }), 2u);

  // Removing writes the vault again, also for an id without an entry.
  const std::string before = f.file();
  ASSERT_TRUE(f.remove("mistral"));
  EXPECT_NE(f.file(), before);
  ASSERT_TRUE(f.remove("openai"));
  EXPECT_EQ(f.found("openai"), std::nullopt);

  // What was written is what the next unlock reads.
  vault_lock(f.t.slot);
  ASSERT_TRUE(vault_unlock_with_passphrase(SecretText("passphrase"), f.t.slot));
  EXPECT_EQ(f.found("anthropic"), entry("a", "https://api.example.com", "c"));
}

TEST(ProviderCredentials, LockedVaultRefusesAllThreeAndChangesNothing) {
  Fixture f;
  ASSERT_TRUE(f.set("openai", entry(kCredential, "https://api.example.com/v1", "m1")));
  vault_lock(f.t.slot);
  // Read after locking, so that only the three refused calls lie between the two readings.
  const std::string before = f.file();
  const ApiError locked = api_error::VaultLocked{};
  EXPECT_EQ(f.lookup("openai").error(), locked);
  EXPECT_EQ(f.set("openai", entry("x", "https://x.example", "m")).error(), locked);
  EXPECT_EQ(f.remove("openai").error(), locked);
  EXPECT_EQ(f.file(), before);
}

TEST(ProviderCredentials, CredentialIsInNoFileInClear) {
  Fixture f;
  ASSERT_TRUE(f.set("openai", entry(kCredential, "https://api.example.com/v1", "m1")));
  ASSERT_TRUE(f.set("anthropic", entry(kCredential + "-2", "https://api.example.com", "c")));
  vault_lock(f.t.slot);
  // Guards the loop: with no file found, its check would never run and the test would pass without
  // having looked at anything.
  std::size_t files = 0;
  for (const auto& item : std::filesystem::recursive_directory_iterator(f.dir.path())) {
    if (!item.is_regular_file()) continue;
    ++files;
    // A fragment is enough to search for: it occurs in both stored credentials, and a file holding
    // only part of one would still be caught.
    EXPECT_EQ(testing::read_file(item.path()).find("9f2c41d7"), std::string::npos) << item.path();
  }
  EXPECT_GE(files, 1u);
}

}  // namespace
}  // namespace quillet
