/*
 * Checks connecting, configuring and disconnecting a provider from several sides: the result of
 * the operation, what resolve_provider and the listing say afterwards, and what a loopback fake
 * receives when the provider is asked. An entry can sit in the vault or in the store's
 * run_providers, which lasts for this run, and the tests lock and unlock the vault to move between
 * the two. Several tests also read vault.qv through a second store or make its writing fail, to
 * see what a disconnect leaves behind.
 */
#include "ops/provider/provider_connection.h"

#include "ops/provider/provider_entries.h"
#include "ops/provider/provider_listing.h"
#include "ops/provider/resolve_provider.h"
#include "ops/provider/test_provider.h"
#include "ops/taught/vault_lifecycle.h"
#include "providers/provider_url.h"
#include "ops/provider/provider_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>

namespace quillet {
namespace {

using testing::kSecret;
using testing::ProviderFixture;
using testing::VaultAt;

// The id goes into the text exactly as asked for, so "OpenAI" and "openai" give different texts.
ApiError not_connected_error(std::string_view id) {
  return network_refused(network_refusal::NotConnected{}, std::string(id) + " has no credential in this run");
}

// Expected in place of not_connected_error when this run has no entry and the vault is locked;
// with an absent or unlocked vault the plain error applies.
ApiError locked_error(std::string_view id) {
  return network_refused(network_refusal::VaultLocked{},
                         std::string(id) + " has no credential in this run, and the vault is locked");
}

// Its origin differs both from the fake's and from api.example.com, so configuring to it is a move
// to another origin in each case that uses it.
constexpr const char* kElsewhere = "https://other.example.net/v1";

// The edge cases of connecting, configuring and disconnecting, each ending in
// what asking the provider then does; a provider that can be asked is asked,
// against the fake, and must send the credential expected.
TEST(ProviderConnection, EdgeCases) {
  using Act = std::function<Result<ProviderRow>(ProviderFixture&)>;
  // The act's result and the later asking are expected separately, because a configure can succeed
  // and still leave the provider unusable. The defaults describe a provider without any
  // credential.
  struct Case {
    const char* name;
    VaultAt vault;
    Act act;
    std::optional<ApiError> refused;  // of the act
    std::optional<ApiError> asking;   // of resolve_provider; none: usable
    CredentialState credential = CredentialState::Missing;
    bool this_run_only = false;
    std::string_view sent = "";       // the credential the request carries
    // The default is the model openai has when connect or configure names none.
    std::string_view model = "gpt-6-luna";
    // Used only for resolve_provider and test_provider; the acts and the listing checks stay with
    // openai whatever stands here.
    std::string_view id = "openai";
  };
  const Case cases[] = {
      {"an empty credential at loopback http connects", VaultAt::Unlocked,
       [](auto& f) { return f.connect("", f.url()); }, {}, {}},
      {"a blank credential counts as empty", VaultAt::Unlocked,
       [](auto& f) { return f.connect(" \t ", f.url(), " m1 "); }, {}, {}, CredentialState::Missing,
       false, "", "m1"},
      {"an empty credential at the default address", VaultAt::Unlocked,
       [](auto& f) { return f.connect("", std::nullopt); },
       input_refused("OpenAI-compatible needs a credential at that address; a model on this machine does not"),
       not_connected_error("openai")},
      {"plain http to a host name, before the credential is looked at", VaultAt::Unlocked,
       [](auto& f) { return f.connect("", "http://models.example.com/v1"); },
       check_provider_url("http://models.example.com/v1").error(), not_connected_error("openai")},
      {"a credential is kept in the vault, trimmed", VaultAt::Unlocked,
       [](auto& f) { return f.connect("  " + kSecret + "\n", f.url()); }, {}, {},
       CredentialState::EncryptedInVault, false, kSecret},
      {"another host leaves the provider unusable", VaultAt::Unlocked,
       [](auto& f) {
         // The credential was given for the fake's origin. Configuring another one succeeds and
         // returns a row, but the credential is not carried along, so asking is refused.
         EXPECT_TRUE(f.connect(kSecret, f.url()));
         return f.configure(kElsewhere);
       },
       {}, not_connected_error("openai")},
      {"moving back does not bring the credential back", VaultAt::Unlocked,
       [](auto& f) {
         // The credential is lost at the first move, not merely hidden while the address differs,
         // so returning to the original address finds none to use.
         EXPECT_TRUE(f.connect(kSecret, "https://api.example.com/v1"));
         EXPECT_TRUE(f.configure(kElsewhere));
         return f.configure("https://api.example.com/v1");
       },
       {}, not_connected_error("openai")},
      {"moving back to loopback asks without the credential", VaultAt::Unlocked,
       [](auto& f) {
         // The credential is gone here too, but a loopback address can do without one: the
         // provider is usable and the request carries no Authorization header.
         EXPECT_TRUE(f.connect(kSecret, f.url()));
         EXPECT_TRUE(f.configure(kElsewhere));
         return f.configure(f.url());
       },
       {}, {}},
      {"a credential does not follow to a loopback address", VaultAt::Unlocked,
       [](auto& f) {
         // The target being loopback is not enough by itself: this entry was first connected at a
         // remote address and stays unusable, whereas entries first connected at loopback can be
         // asked there without a credential.
         EXPECT_TRUE(f.connect(kSecret, "https://api.example.com"));
         return f.configure(f.url());
       },
       {}, not_connected_error("openai")},
      {"a model-only change keeps address and credential", VaultAt::Unlocked,
       [](auto& f) {
         // No address is passed, so the stored one stays and with it the credential; the model is
         // trimmed to "gpt-6-astra".
         EXPECT_TRUE(f.connect(kSecret, f.url()));
         return f.configure(std::nullopt, " gpt-6-astra ");
       },
       {}, {}, CredentialState::EncryptedInVault, false, kSecret, "gpt-6-astra"},
      {"a loopback entry moves to another loopback address", VaultAt::Unlocked,
       [](auto& f) {
         // Host and port both change, yet there is no credential to lose, so the entry stays
         // usable. Nothing is ever sent to this first address.
         EXPECT_TRUE(f.connect("", "http://127.0.0.2:9"));
         return f.configure(f.url());
       },
       {}, {}},
      {"configuring without an entry at a loopback address", VaultAt::Unlocked,
       [](auto& f) { return f.configure(f.url()); }, {}, {}},
      {"configuring without an entry at any other address", VaultAt::Unlocked,
       [](auto& f) { return f.configure("https://api.example.com"); }, not_connected_error("openai"),
       not_connected_error("openai")},
      {"connecting while locked keeps the entry for this run", VaultAt::Locked,
       [](auto& f) { return f.connect(kSecret, f.url()); }, {}, {}, CredentialState::SessionOnly, true,
       kSecret},
      {"configuring while locked does not see the vault's entry", VaultAt::Unlocked,
       [](auto& f) {
         // The entry went into the vault, so after locking there is nothing to configure. The act
         // is refused as not connected, while asking reports the locked vault.
         EXPECT_TRUE(f.connect(kSecret, f.url()));
         f.t.lock_vault();
         return f.configure(std::nullopt, "gpt-6-astra");
       },
       not_connected_error("openai"), locked_error("openai")},
      {"disconnecting while locked leaves the vault's entry for the unlock", VaultAt::Unlocked,
       [](auto& f) {
         // Two entries for one id: kSecret in the vault and, connected after locking,
         // "other-credential" for this run. Disconnecting removes only the second. The returned
         // row predates the unlock and is not connected, while the checks in the loop run after it
         // and find kSecret in force again.
         EXPECT_TRUE(f.connect(kSecret, f.url()));
         f.t.lock_vault();
         EXPECT_TRUE(f.connect("other-credential", f.url()));
         auto row = disconnect_provider("openai", f.t.slot);
         EXPECT_FALSE(row->connected);
         f.unlock();
         return row;
       },
       {}, {}, CredentialState::EncryptedInVault, false, kSecret},
      {"a vault idle past its auto-lock period locks and holds none", VaultAt::Unlocked,
       [](auto& f) {
         EXPECT_TRUE(f.connect(kSecret, f.url()));
         // Nothing locks the vault explicitly; moving the clock 16 minutes on is enough for the
         // next look at the provider to find it locked.
         f.t.clock.advance(std::chrono::minutes(16));
         return provider_row("openai", f.t.slot);
       },
       {}, locked_error("openai")},
      {"no entry and a locked vault", VaultAt::Locked,
       [](auto& f) { return provider_row("openai", f.t.slot); }, {}, locked_error("openai")},
      {"no entry and no vault", VaultAt::Absent,
       [](auto& f) { return provider_row("openai", f.t.slot); }, {}, not_connected_error("openai")},
      {"an unknown id is looked up before the preset", VaultAt::Absent,
       [](auto& f) { return provider_row("openai", f.t.slot); }, {}, not_connected_error("mistral"),
       CredentialState::Missing, false, "", "gpt-6-luna", "mistral"},
      {"an unknown id with a locked vault", VaultAt::Locked,
       [](auto& f) { return provider_row("openai", f.t.slot); }, {}, locked_error("OpenAI"),
       CredentialState::Missing, false, "", "gpt-6-luna", "OpenAI"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new store, vault and fake for each case, so no entry or recorded request carries over.
    ProviderFixture f(c.vault);
    const auto acted = c.act(f);
    if (c.refused) EXPECT_EQ(acted.error(), *c.refused);
    else EXPECT_TRUE(acted.has_value()) << acted.error().describe();

    auto resolved = resolve_provider(c.id, f.t.slot);
    if (c.asking) {
      EXPECT_EQ(resolved.error(), *c.asking);
    } else {
      ASSERT_TRUE(resolved.has_value()) << resolved.error().describe();
      EXPECT_EQ(resolved->entry.credential.view(), c.sent);
      EXPECT_EQ(resolved->entry.model, c.model);
    }
    // Read for openai even in the cases that ask for another id. They still match, because openai
    // has no entry in those cases and is not connected either.
    const ProviderFact fact = f.fact();
    EXPECT_EQ(fact.connected, !c.asking.has_value());
    EXPECT_EQ(fact.credential, c.credential);
    const ProviderRow row = *provider_row("openai", f.t.slot);
    EXPECT_EQ(row.connected, fact.connected);
    EXPECT_EQ(row.this_run_only, c.this_run_only);
    // A provider that cannot be resolved is not asked; the rest applies to usable ones.
    if (c.asking) continue;

    // The request reaches the fake with the credential, and only then.
    const std::size_t before = f.fake.requests().size();
    ASSERT_TRUE(test_provider(c.id, f.t.slot).has_value());
    const auto requests = f.fake.requests();
    ASSERT_EQ(requests.size(), before + 1);
    const auto authorization = requests.back().header("authorization");
    // Without a credential the header has to be missing altogether, not sent as "Bearer " with
    // nothing after it.
    if (c.sent.empty()) EXPECT_EQ(authorization, std::nullopt);
    else EXPECT_EQ(authorization, "Bearer " + std::string(c.sent));
  }
}

TEST(ProviderConnection, RefusalsOfTheOperations) {
  ProviderFixture f;
  // Ids are matched exactly, so another letter case is an unknown provider. These four operations
  // answer ProviderUnavailable for it, unlike resolve_provider, which answers with a missing
  // credential or a locked vault.
  const ApiError unknown = api_error::ProviderUnavailable{"OpenAI"};
  EXPECT_EQ(f.connect(kSecret, f.url(), std::nullopt, "OpenAI").error(), unknown);
  EXPECT_EQ(f.configure(f.url(), std::nullopt, "OpenAI").error(), unknown);
  EXPECT_EQ(disconnect_provider("OpenAI", f.t.slot).error(), unknown);
  EXPECT_EQ(provider_row("OpenAI", f.t.slot).error(), unknown);
  // An address that is no URL at all.
  EXPECT_TRUE(f.connect(kSecret, "not an address").error().is<api_error::NetworkRefused>());
  // A scheme with no host after it.
  EXPECT_TRUE(f.configure("https://").error().is<api_error::NetworkRefused>());
}

// The row after connecting, configuring and disconnecting; only connecting
// raises the revision.
TEST(ProviderConnection, RowsAndRevision) {
  ProviderFixture f;
  // Taken after the fixture has created its vault, so only the operations below can change the
  // difference.
  const auto revision = store_revision(f.t.slot);
  const auto connected = f.connect(kSecret, f.url() + "/v1", "gpt-6-astra");
  EXPECT_EQ(*connected, (ProviderRow{"openai", "OpenAI-compatible", true, false, f.url() + "/v1",
                                     "gpt-6-astra", false}));
  EXPECT_EQ(store_revision(f.t.slot), revision + 1);

  const auto moved = f.configure("https://api.example.com/v1");
  // The move keeps the new address and the model but costs the connection, and the last field
  // turns from false to true.
  EXPECT_EQ(*moved, (ProviderRow{"openai", "OpenAI-compatible", false, false, "https://api.example.com/v1",
                                 "gpt-6-astra", true}));
  const auto gone = disconnect_provider("openai", f.t.slot);
  EXPECT_EQ(gone->connected, false);
  // With the entry gone the row shows the provider's own defaults again, the same address the
  // listing has for its first provider, and no longer the one configured above.
  EXPECT_EQ(gone->address, providers(f.t.slot)[0].address);
  EXPECT_EQ(gone->model, "gpt-6-luna");
  EXPECT_EQ(store_revision(f.t.slot), revision + 1);
}

// The provider entries of vault.qv, as a fresh store decrypts it.
std::map<std::string, ProviderEntry> entries_on_disk(const std::filesystem::path& dir) {
  // A separate store with its own slot, so the answer comes from the file and not from what the
  // tested store still has in memory. The directory has to be set before the unlock, and the
  // passphrase is the one the fixture unlocks with.
  testing::TestStore reader;
  EXPECT_TRUE(set_data_dir(dir.string(), reader.slot));
  EXPECT_TRUE(vault_unlock_with_passphrase(SecretText("passphrase"), reader.slot));
  // The lambda returns the map by value, so the copy outlives the reader.
  return reader.step([&](Store& s) { return s.vault.model()->providers; });
}

// Searches the credential of every entry, whatever its id, and also finds the secret inside a
// longer text.
bool holds_secret(const std::map<std::string, ProviderEntry>& entries) {
  return std::ranges::any_of(entries, [](const auto& kept) {
    return kept.second.credential.view().find(kSecret) != std::string_view::npos;
  });
}

// After a disconnect that succeeded the credential is gone for good: not in
// the vault file, not in any later request, not after the vault is locked
// and unlocked again.
TEST(ProviderConnection, DisconnectedCredentialIsNeverUsedAgain) {
  ProviderFixture f;
  ASSERT_TRUE(f.connect(kSecret, f.url()));
  ASSERT_TRUE(test_provider("openai", f.t.slot));
  ASSERT_NE(f.received().find(kSecret), std::string::npos);  // the fake sees what is sent
  // A second provider that must survive: finding it later shows that the file was really read and
  // that only openai's entry was removed.
  ASSERT_TRUE(f.connect("other-credential", f.url(), std::nullopt, "xai"));
  // Confirms that the search can find the secret while it is there; without this the later
  // negative check would prove little.
  ASSERT_TRUE(holds_secret(entries_on_disk(f.t.dir.path())));

  const auto row = disconnect_provider("openai", f.t.slot);
  ASSERT_TRUE(row.has_value()) << row.error().describe();
  EXPECT_FALSE(row->connected);
  const auto kept = entries_on_disk(f.t.dir.path());
  EXPECT_EQ(kept.count("openai"), 0u);
  EXPECT_EQ(kept.count("xai"), 1u);
  EXPECT_FALSE(holds_secret(kept));

  // Counted before the refused test_provider and the successful one below, so a total of sent + 1
  // also shows that the refused one sent nothing.
  const std::size_t sent = f.fake.requests().size();
  f.t.lock_vault();
  f.unlock();
  EXPECT_EQ(test_provider("openai", f.t.slot).error(), not_connected_error("openai"));
  ASSERT_TRUE(f.configure(f.url()));  // a loopback entry of its own, without a credential
  ASSERT_TRUE(test_provider("openai", f.t.slot));
  const auto requests = f.fake.requests();
  ASSERT_EQ(requests.size(), sent + 1);
  // Looks through the whole raw request, so the credential would be found in any header or in the
  // body.
  EXPECT_EQ(requests.back().raw.find(kSecret), std::string::npos);
  EXPECT_EQ(requests.back().header("authorization"), std::nullopt);
}

// A disconnect the vault could not carry out is reported, since the vault
// would hand the credential out again; this run's entry goes regardless.
TEST(ProviderConnection, DisconnectReportsAVaultThatKeepsTheEntry) {
  struct Case {
    const char* name;
    std::function<void(ProviderFixture&)> spoil;
    // When false, the vault has nothing to give up and the disconnect is expected to succeed
    // despite the failing write.
    bool vault_holds_entry;
    bool changed_elsewhere;  // else the write failed
  };
  // Appending one byte makes vault.qv differ from what the store last wrote, which stands for
  // another instance's change. The other two cases make the rename step of the file write fail.
  const Case cases[] = {
      {"vault.qv changed by another instance",
       [](auto& f) { testing::write_file(f.t.dir / "vault.qv", testing::read_file(f.t.dir / "vault.qv") + "x"); },
       true, true},
      {"the write fails", [](auto& f) { f.t.files.fail_at(testing::FileStep::Rename); }, true, false},
      {"nothing to remove: the failure does not matter",
       [](auto& f) { f.t.files.fail_at(testing::FileStep::Rename); }, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProviderFixture f;
    if (c.vault_holds_entry) {
      ASSERT_TRUE(f.connect(kSecret, f.url()));
    }
    // Put into the store directly, because connecting with the vault unlocked would write to the
    // vault instead. The cases with a vault entry thus hold one in both places.
    f.t.step([&](Store& s) { s.run_providers["openai"].address = f.url(); });
    // Only now, since connecting above has to write the vault successfully.
    c.spoil(f);

    const auto row = disconnect_provider("openai", f.t.slot);
    // Checked before the result is looked at: the run's entry is gone in all three cases, whether
    // or not the disconnect reports an error.
    EXPECT_TRUE(f.t.step([](Store& s) { return s.run_providers.empty(); }));
    // Ends the injected failure so that it cannot affect the checks that follow.
    f.t.files.clear();
    if (!c.vault_holds_entry) {
      EXPECT_TRUE(row.has_value());
      continue;
    }
    ASSERT_FALSE(row.has_value());
    if (c.changed_elsewhere) {
      EXPECT_EQ(row.error(), ApiError(api_error::VaultChangedElsewhere{}));
      continue;
    }
    EXPECT_TRUE(row.error().is<api_error::StorageRefused>()) << row.error().describe();
    EXPECT_TRUE(resolve_provider("openai", f.t.slot));  // as reported: the entry is still there
  }
}

// Once the vault takes a configured entry, the older one kept for this run
// goes: locking the vault must not bring the old address and credential back.
TEST(ProviderConnection, ConfiguringIntoTheVaultDropsTheRunEntry) {
  // Starting locked makes connect keep the entry for this run only; after the unlock it is still
  // there and the vault has none.
  ProviderFixture f(VaultAt::Locked);
  ASSERT_TRUE(f.connect(kSecret, f.url()));
  f.unlock();
  // Address and credential are taken over from the run's entry, as neither is given here, and the
  // result is stored in the vault.
  const auto row = f.configure(std::nullopt, "gpt-6-astra");
  ASSERT_TRUE(row.has_value());
  EXPECT_FALSE(row->this_run_only);
  EXPECT_EQ(f.fact().credential, CredentialState::EncryptedInVault);
  EXPECT_TRUE(f.t.step([](Store& s) { return s.run_providers.empty(); }));

  f.t.lock_vault();
  // A run entry left behind would resolve here with the old model; the locked error shows there is
  // none.
  EXPECT_EQ(resolve_provider("openai", f.t.slot).error(), locked_error("openai"));
  f.unlock();
  EXPECT_EQ(resolve_provider("openai", f.t.slot)->entry.model, "gpt-6-astra");
}

// A credential goes into a request header as it is: a line break would end
// that header and start another.
TEST(ProviderConnection, CredentialWithControlCharactersIsRefused) {
  struct Case {
    const char* name;
    std::string credential;
    bool taken;
  };
  // The NUL case passes its length, 6 + 1 + 3 = 10, because a plain C string would end at
  // "sk-abc". NEL is the UTF-8 pair C2 85, and its literal is split before "def" since those
  // letters would otherwise be read as more hex digits. The last case would fail if every byte
  // above 0x7F counted as a control.
  const Case cases[] = {
      {"a line feed", "sk-abc\ndef", false},
      {"a header smuggled after CR LF", "sk-abc\r\nx-injected: 1", false},
      {"a NUL", std::string("sk-abc\0def", 10), false},
      {"a tab inside", "sk-abc\tdef", false},
      {"DEL", "sk-abc\x7F", false},
      {"a C1 control (NEL)", "sk-abc\xC2\x85" "def", false},
      {"line breaks at the ends are trimmed away", "\r\n" + kSecret + "\r\n", true},
      {"non-ASCII letters are no controls", "sk-äöü", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProviderFixture f;
    const auto row = f.connect(c.credential, f.url());
    EXPECT_EQ(row.has_value(), c.taken);
    EXPECT_EQ(f.fact().has_credential, c.taken);
    if (c.taken) continue;
    EXPECT_EQ(row.error(), input_refused("a credential cannot hold line breaks or control characters"));
    // A refused connect stores nothing at all: even an entry without a credential would have been
    // usable at this loopback address.
    EXPECT_EQ(resolve_provider("openai", f.t.slot).error(), not_connected_error("openai"));
  }
}

}  // namespace
}  // namespace quillet
