/*
 * Imports name lists given as text and checks both the counts reported and what ends up in the
 * vault. Given and family names become user names, while companies, persons and the values of
 * extra columns become values of the identity named kNamesYouAdded. The scope decides two things
 * at once: which profile the entries belong to, and whether they are merely suggested or always
 * protected. Bad arguments refuse the whole import, whereas a bad row is counted and the other
 * rows still go in.
 */
#include "ops/taught/name_list_import.h"

#include "support/test_store.h"
#include "ops/taught/user_names.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

constexpr std::string_view kProfile = "p-kunde-1";

// Each test gets a fresh store with an open vault and one profile, kProfile.
struct NameListImport : ::testing::Test {
  void SetUp() override {
    t.create_vault();
    t.teach([](VaultModel& m) { m.profiles.push_back({std::string(kProfile), "Kunde", {"de"}}); });
  }
  VaultModel model() {
    return t.step([](Store& s) { return *s.vault.model(); });
  }
  // For imports that should succeed. It uses EXPECT_TRUE because ASSERT_TRUE cannot be used in a
  // function that returns a value; after a failure the test goes on with an empty NameImport.
  NameImport imported(std::string_view text, std::optional<std::string> profile = {},
                      std::optional<Scope> scope = {}, std::string_view language = "de") {
    auto result = import_user_names(text, std::move(profile), language, scope, t.slot);
    EXPECT_TRUE(result.has_value()) << result.error().describe();
    return result.value_or(NameImport{});
  }
  // The pointers lead into the model passed in, so the caller must keep that model in a variable
  // for as long as it uses them.
  std::vector<const VaultValue*> added_values(const VaultModel& m) {
    std::vector<const VaultValue*> out;
    for (const auto& i : m.identities)
      if (i.name == kNamesYouAdded)
        for (const auto& v : i.values) out.push_back(&v);
    return out;
  }
  // Reads the raw file, so comparing two results shows whether anything was written to disk.
  std::string vault_bytes() { return testing::read_file(t.dir / "vault.qv"); }
  testing::TestStore t;
};

TEST_F(NameListImport, RefusalsBeforeAnyChange) {
  struct Case {
    const char* name;
    std::optional<std::string> profile;
    std::optional<Scope> scope;
    std::string language;
    std::string text;
    ApiError error;
  };
  const Case cases[] = {
      {"once", std::nullopt, Scope::Once, "de", "name,type\nAnna,given",
       input_refused(std::string(kNameListNotAnAnswer))},
      {"conversation", std::string(kProfile), Scope::Conversation, "de", "name,type\nAnna,given",
       input_refused(std::string(kNameListNotAnAnswer))},
      {"for this client without one", std::nullopt, Scope::Profile, "de", "name,type\nAnna,given",
       input_refused(std::string(kNameListWithoutClient))},
      {"unknown language", std::nullopt, std::nullopt, "Klingon", "name,type\nAnna,given",
       input_refused("\u00AB\u2068klingon\u2069\u00BB is not a language this build knows; a list is "
                     "a language, one for each")},
      {"empty file", std::nullopt, std::nullopt, "de", "\n  \n", input_refused("that file is empty")},
      {"an unknown profile, names only offered", "p-unknown-9", std::nullopt, "de",
       "name,type,kundennummer\nAnna,given,K-1", not_found("that profile is not in this vault")},
      {"an unknown profile, names protected", "p-unknown-9", Scope::Profile, "de",
       "name,type,kundennummer\nAcme,company,K-1", not_found("that profile is not in this vault")},
  };
  const std::string before = vault_bytes();
  const std::uint32_t revision = store_revision(t.slot);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto result = import_user_names(c.text, c.profile, c.language, c.scope, t.slot);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), c.error);
  }
  // One comparison after the loop covers all the cases, since none of them may write or move the
  // revision.
  EXPECT_EQ(vault_bytes(), before);
  EXPECT_EQ(store_revision(t.slot), revision);
  EXPECT_EQ(kNameListNotAnAnswer,
            "a list of names has no places in it yet, so it is kept for this client or for every "
            "client \u2014 \u00ABthis one place\u00BB and \u00ABthis session\u00BB are answers about "
            "a document");
}

TEST_F(NameListImport, NamesAndValuesGoInAndProblemsAreCounted) {
  const NameImport result = imported(
      "Name,Type,Kunden-Nr.,Notes\n"
      "Anna,given,K-100,first\n"
      "Berg Bau GmbH,company,K-200,\n"
      "Zoe Ann,given,K-300\n"
      "Anna,person\n");
  EXPECT_EQ(result.added, 3u);
  EXPECT_EQ(result.already_known, 0u);
  EXPECT_EQ(result.values, 2u);
  EXPECT_EQ(result.refused, 1u);
  EXPECT_EQ(result.problems, (std::vector<std::string>{
                                 "line 4: \u00AB\u2068Zoe Ann\u2069\u00BB is two words \u2014 a given "
                                 "name and a family name are two rows"}));
  EXPECT_EQ(result.columns_not_used, (std::vector<std::string>{"Notes"}));

  const VaultModel m = model();
  ASSERT_EQ(m.user_names.size(), 1u);
  EXPECT_EQ(m.user_names[0].name, "Anna");
  EXPECT_EQ(m.user_names[0].source, std::nullopt);
  const auto values = added_values(m);
  // Two column values, the company and the person make four. The given name is not among them,
  // because a name that is only suggested is kept in user_names alone. Column values come before
  // the names.
  ASSERT_EQ(values.size(), 4u);
  EXPECT_EQ(values[0]->text, "K-100");
  EXPECT_EQ(values[0]->kind, Kind::CustomerNo);
  EXPECT_EQ(values[0]->policy, Policy::Suggest);
  EXPECT_EQ(values[0]->list, "de");
  EXPECT_EQ(values[2]->text, "Berg Bau GmbH");
  EXPECT_EQ(values[2]->kind, Kind::Company);
  EXPECT_EQ(values[3]->text, "Anna");
  EXPECT_EQ(values[3]->kind, Kind::Person);
  EXPECT_EQ(m.list_settings, (std::vector<ListSetting>{{"de", true}}));
}

TEST_F(NameListImport, AKnownNameStillAddsItsNewValues) {
  imported("name,type\nanna,given");
  const NameImport again = imported("name,type,iban\nANNA,given,DE02 1203\nANNA,family,");
  // "ANNA" matches the stored "anna" regardless of case, so the name is not added again, but the
  // IBAN in its row still is.
  EXPECT_EQ(again.already_known, 1u);
  EXPECT_EQ(again.added, 1u);  // as a family name it is new
  EXPECT_EQ(again.values, 1u);
  EXPECT_EQ(model().user_names.size(), 2u);
}

TEST_F(NameListImport, TheOwnExportReadBackKeepsNoEmptySourceOrLicence) {
  const NameImport result = imported(
      "name,type,source,licence\nAnna,given,,\nBerg,family,Telefonliste,CC0\nAcme AG,company,x,y\n");
  EXPECT_EQ(result.added, 3u);
  const VaultModel m = model();
  ASSERT_EQ(m.user_names.size(), 2u);
  // A field that is present but empty is stored as no value at all, although the list reader
  // itself returns an empty string for it.
  EXPECT_EQ(m.user_names[0].source, std::nullopt);
  EXPECT_EQ(m.user_names[0].licence, std::nullopt);
  EXPECT_EQ(m.user_names[1].source, "Telefonliste");
  EXPECT_EQ(m.user_names[1].licence, "CC0");
}

TEST_F(NameListImport, TheScopeSaysWhereTheNamesGoAndWhetherTheyAreProtected) {
  struct Case {
    const char* name;
    std::optional<std::string> profile;
    std::optional<Scope> scope;
    std::optional<std::string> stored_profile;
    Policy policy;
  };
  const Case cases[] = {
      {"offered everywhere", std::nullopt, std::nullopt, std::nullopt, Policy::Suggest},
      {"offered for the client", std::string(kProfile), std::nullopt, std::string(kProfile), Policy::Suggest},
      {"protected for the client", std::string(kProfile), Scope::Profile, std::string(kProfile), Policy::Always},
      {"protected everywhere, the client ignored", std::string(kProfile), Scope::Always, std::nullopt,
       Policy::Always},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one vault. Without this clearing, Anna and Acme AG would be already known
    // from the second case on, and the added count would not be 2.
    t.teach([](VaultModel& m) {
      m.user_names.clear();
      m.identities.clear();
    });
    const NameImport result = imported("name,type\nAnna,given\nAcme AG,company", c.profile, c.scope);
    EXPECT_EQ(result.added, 2u);
    const VaultModel m = model();
    ASSERT_EQ(m.user_names.size(), 1u);
    EXPECT_EQ(m.user_names[0].scope, c.stored_profile);
    const auto values = added_values(m);
    // Under Policy::Always the given name is stored a second time as a value, so Anna and Acme AG
    // make two. When only suggested, Acme AG stands alone. It comes last either way.
    ASSERT_EQ(values.size(), c.policy == Policy::Always ? 2u : 1u);  // the given name's copy
    EXPECT_EQ(values.back()->text, "Acme AG");
    EXPECT_EQ(values.back()->policy, c.policy);
    EXPECT_EQ(m.identities.back().profile, c.stored_profile);
  }
}

TEST_F(NameListImport, AListWithoutRowsNeverTouchesTheVault) {
  t.lock_vault();
  const std::uint32_t revision = store_revision(t.slot);
  // One row has no name and the other has two words as a family name, so no row is left to store.
  // The import then succeeds even with the vault locked, and the revision still rises by one.
  const NameImport result = imported("name,type\n,given\nAnna Maria,family");
  EXPECT_EQ(result.refused, 2u);
  EXPECT_EQ(store_revision(t.slot), revision + 1);

  // One usable row is enough to need the vault, and the same locked vault now refuses the import.
  auto rows = import_user_names("name,type\nAnna,given", std::nullopt, "de", std::nullopt, t.slot);
  ASSERT_FALSE(rows.has_value());
  EXPECT_TRUE(rows.error().is<api_error::VaultLocked>());
}

}  // namespace
}  // namespace quillet
