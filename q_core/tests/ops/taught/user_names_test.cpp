/*
 * Checks how names are taught, listed, forgotten and given a source. Given and family names are
 * single words kept in the model's name table, while persons and companies become values of an
 * identity that collects the names the user added. Listing joins the two stores into one set of
 * rows, and forgetting has to undo both. Several tests compare the vault file or the store
 * revision before and after, to show whether an operation wrote anything.
 */
#include "ops/taught/user_names.h"

#include "support/test_store.h"
#include "ops/taught/entities.h"
#include "ops/document/open_documents.h"
#include "ops/scan_inputs.h"
#include "ops/taught/user_name_rows.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

constexpr std::string_view kProfile = "p-kunde-1";

// Each test starts with a new vault that already holds one profile, so that a name can be limited
// to a profile that exists.
struct UserNames : ::testing::Test {
  void SetUp() override {
    t.create_vault();
    t.teach([](VaultModel& m) { m.profiles.push_back({std::string(kProfile), "Kunde", {"de"}}); });
  }
  VaultModel model() {
    return t.step([](Store& s) { return *s.vault.model(); });
  }
  // Finds the identity of added names for one scope. Without a second argument that is the scope
  // of the whole vault, not any scope. The result is a copy, or nullopt when no such name has been
  // added yet.
  std::optional<Identity> names_you_added(const VaultModel& m, std::optional<std::string> profile = {}) {
    for (const auto& i : m.identities)
      if (i.name == kNamesYouAdded && i.profile == profile) return i;
    return std::nullopt;
  }
  testing::TestStore t;
};

// The language is checked before the name, and a blank name before the number of words. The second
// case shows the first rule: its name is empty, yet the sentence is about the language. The code
// appears there trimmed and lower-cased, so " XX " is reported as xx.
TEST_F(UserNames, RefusalsInTheirOrder) {
  struct Case {
    const char* name;
    std::string text;
    UserNameKind kind;
    std::string language;
    std::string sentence;
  };
  const Case cases[] = {
      {"unknown language, lower-cased and isolated", "Anna", UserNameKind::Given, " XX ",
       "\u00AB\u2068xx\u2069\u00BB is not a language this build knows; a list is a language, one for each"},
      {"language before the name", "", UserNameKind::Given, "xx",
       "\u00AB\u2068xx\u2069\u00BB is not a language this build knows; a list is a language, one for each"},
      {"blank name", "  ", UserNameKind::Person, "de", "a name needs a word"},
      {"given name of two words", "Anna Maria", UserNameKind::Given, "de",
       "teach one word at a time: a first name and a surname are two names"},
      {"family name of two words", "von Berg", UserNameKind::Family, "de",
       "teach one word at a time: a first name and a surname are two names"},
  };
  // The file is compared byte for byte, so even a list setting written ahead of a refusal would
  // show.
  const std::string before = testing::read_file(t.dir / "vault.qv");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto added = add_user_name(c.text, c.kind, false, std::nullopt, c.language, t.slot);
    ASSERT_FALSE(added.has_value());
    EXPECT_EQ(added.error(), ApiError(input_refused(c.sentence)));
  }
  EXPECT_EQ(testing::read_file(t.dir / "vault.qv"), before);
}

// The same call files by kind: Given goes to the name table and Person to the identity, where
// spaces inside the text are allowed. " DE " is trimmed and lower-cased to de, so both names share
// one list and one setting.
TEST_F(UserNames, AGivenNameIsOneWordTrimmedAndFiledUnderItsLanguage) {
  auto given = add_user_name("  Anna ", UserNameKind::Given, false, std::nullopt, " DE ", t.slot);
  ASSERT_TRUE(given.has_value()) << given.error().describe();
  auto person = add_user_name("Anna Maria", UserNameKind::Person, false, std::nullopt, "de", t.slot);
  ASSERT_TRUE(person.has_value()) << person.error().describe();

  const VaultModel m = model();
  ASSERT_EQ(m.user_names.size(), 1u);
  EXPECT_EQ(m.user_names[0].number, *given);
  EXPECT_EQ(m.user_names[0].name, "Anna");
  EXPECT_EQ(m.user_names[0].list, "de");
  EXPECT_FALSE(m.user_names[0].family);
  EXPECT_EQ(m.list_settings, (std::vector<ListSetting>{{"de", true}}));
  const auto added = names_you_added(m);
  ASSERT_TRUE(added.has_value());
  EXPECT_EQ(added->entity_kind, EntityKind::Custom);
  ASSERT_EQ(added->values.size(), 1u);
  EXPECT_EQ(added->values[0].number, *person);
  EXPECT_EQ(added->values[0].text, "Anna Maria");
  EXPECT_EQ(added->values[0].kind, Kind::Person);
  // The third argument of the call was false, which gives Suggest. With true the policy is Always.
  EXPECT_EQ(added->values[0].policy, Policy::Suggest);
  EXPECT_EQ(added->values[0].list, "de");
}

// A single name is the same if its text matches without regard to ASCII capitals and it is the
// same sort, given or family. The list is not part of the comparison, so teaching Anna again under
// sv returns the first number.
TEST_F(UserNames, TeachingAgainFindsTheNameAlreadyThere) {
  const auto first = add_user_name("Anna", UserNameKind::Given, false, std::nullopt, "de", t.slot);
  ASSERT_TRUE(first.has_value());
  struct Case {
    const char* name;
    UserNameKind kind;
    std::string language;
    bool same;
  };
  const Case cases[] = {
      {"other ASCII capitals", UserNameKind::Given, "de", true},
      {"other list language", UserNameKind::Given, "sv", true},
      {"as a family name", UserNameKind::Family, "de", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto again = add_user_name("ANNA", c.kind, false, std::nullopt, c.language, t.slot);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(*again == *first, c.same);
  }
  const VaultModel m = model();
  // The given Anna and the family ANNA. The attempt under sv added neither a name nor a setting
  // for that list.
  ASSERT_EQ(m.user_names.size(), 2u);
  EXPECT_EQ(m.user_names[0].list, "de");  // the name stays in its first list
  EXPECT_EQ(m.list_settings, (std::vector<ListSetting>{{"de", true}}));
}

TEST_F(UserNames, TeachNameFilesTheWordInTheDocumentsPackListAndTheNextScanHasIt) {
  // The document's pack is sv, and a word taught from this document goes to that list.
  const std::uint32_t document = open_session(t.slot, std::nullopt, "sv");
  auto taught = teach_name("Berg", true, std::nullopt, document, t.slot);
  ASSERT_TRUE(taught.has_value()) << taught.error().describe();
  // No document has the number 999, and the name is accepted all the same, into another list.
  auto fallback = teach_name("Lund", true, std::nullopt, 999, t.slot);
  ASSERT_TRUE(fallback.has_value());

  const VaultModel m = model();
  ASSERT_EQ(m.user_names.size(), 2u);
  EXPECT_EQ(m.user_names[0].list, "sv");
  EXPECT_EQ(m.user_names[1].list, "de");  // the default privacy pack
  // The scan asks with the profile of the document, which was opened without one, so names taught
  // for the whole vault are what it gets.
  const auto for_scan = t.step([&](Store& s) {
    return user_names_for_scan(s.vault, find_bench(s, document)->profile);
  });
  EXPECT_EQ(for_scan, (std::vector<ScanUserName>{{"Berg", ScanUserName::Part::Family},
                                                 {"Lund", ScanUserName::Part::Family}}));
}

// A single name that is to be protected in every case is stored twice, in the name table and as a
// person value with the policy Always. That makes two changes, hence the revision goes up by 2.
TEST_F(UserNames, AGivenNameAlwaysProtectedIsAlsoAPersonValueAndListedOnce) {
  const std::uint32_t before = store_revision(t.slot);
  auto added = add_user_name("Anna", UserNameKind::Given, true, std::nullopt, "de", t.slot);
  ASSERT_TRUE(added.has_value());
  EXPECT_EQ(store_revision(t.slot), before + 2);

  const auto identity = names_you_added(model());
  ASSERT_TRUE(identity.has_value());
  ASSERT_EQ(identity->values.size(), 1u);
  EXPECT_EQ(identity->values[0].policy, Policy::Always);
  auto rows = user_names(std::nullopt, t.slot);
  ASSERT_TRUE(rows.has_value());
  // The person value is hidden behind the name of the same text, so there is one row. It carries
  // the number of the name and no entity, but still reports that the name is always protected.
  ASSERT_EQ(rows->size(), 1u);
  EXPECT_EQ((*rows)[0].number, *added);
  EXPECT_EQ((*rows)[0].entity, std::nullopt);
  EXPECT_TRUE((*rows)[0].always);
}

// A person or company is looked for among the values of every identity in the scope, here one of
// the user's own clients, and by alias as well as by text. The result 0 says that no new value was
// made. The setting for fr is created even so.
TEST_F(UserNames, APersonAlreadyAValueOfTheScopeGivesZeroAndStillMakesTheListSetting) {
  t.teach([](VaultModel& m) {
    m.identities.push_back({1, EntityKind::Client, "Kunde", std::nullopt,
                            {VaultValue{.number = 1, .text = "Anna Berg", .aliases = {"A. Berg"}}}});
    // The entries above were written by hand with the number 1, so the counters are moved past
    // them to keep a later entry from getting the same number.
    m.next_identity_number = 2;
    m.next_value_number = 2;
  });
  for (const char* spelling : {"Anna Berg", "A. Berg"}) {
    SCOPED_TRACE(spelling);
    auto added = add_user_name(spelling, UserNameKind::Company, true, std::nullopt, "fr", t.slot);
    ASSERT_TRUE(added.has_value());
    EXPECT_EQ(*added, 0u);
  }
  EXPECT_EQ(model().list_settings, (std::vector<ListSetting>{{"fr", true}}));
}

// Asking for protection in every case would make a given name write twice, so the profile has to
// be checked ahead of the first write. All four kinds are tried because they go to different
// stores.
TEST_F(UserNames, AnUnknownProfileIsRefusedBeforeAnyWrite) {
  const std::string before = testing::read_file(t.dir / "vault.qv");
  const std::uint32_t revision = store_revision(t.slot);
  for (UserNameKind kind : {UserNameKind::Given, UserNameKind::Family, UserNameKind::Person,
                            UserNameKind::Company}) {
    SCOPED_TRACE(static_cast<int>(kind));
    auto added = add_user_name("Anna", kind, true, "p-unknown-9", "de", t.slot);
    ASSERT_FALSE(added.has_value());
    EXPECT_EQ(added.error(), ApiError(not_found("that profile is not in this vault")));
  }
  EXPECT_EQ(testing::read_file(t.dir / "vault.qv"), before);
  EXPECT_EQ(store_revision(t.slot), revision);
}

TEST_F(UserNames, ListingKeepsToTheProfileAndNewestFirst) {
  t.clock.set_unix(100);
  ASSERT_TRUE(add_user_name("Anna", UserNameKind::Given, false, std::nullopt, "de", t.slot));
  t.clock.set_unix(200);
  ASSERT_TRUE(add_user_name("Berg", UserNameKind::Family, false, std::string(kProfile), "de", t.slot));
  ASSERT_TRUE(add_user_name("Acme AG", UserNameKind::Company, true, std::string(kProfile), "en", t.slot));
  ASSERT_TRUE(add_user_name("anna", UserNameKind::Person, false, std::nullopt, "de", t.slot));

  // Without a profile, the names limited to the profile stay out: Berg and Acme AG are missing
  // here.
  auto everywhere = user_names(std::nullopt, t.slot);
  ASSERT_TRUE(everywhere.has_value());
  ASSERT_EQ(everywhere->size(), 1u);  // the value "anna" hides behind the given name
  EXPECT_EQ((*everywhere)[0].name, "Anna");

  // With a profile, its own names are listed together with those of the whole vault. Acme AG and
  // Berg share the time 200 and come before Anna, taught at 100.
  auto in_profile = user_names(std::string(kProfile), t.slot);
  ASSERT_TRUE(in_profile.has_value());
  std::vector<std::string> names;
  for (const auto& r : *in_profile) names.push_back(r.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Acme AG", "Berg", "Anna"}));
  EXPECT_EQ((*in_profile)[0].kind, UserNameKind::Company);
  EXPECT_TRUE((*in_profile)[0].always);
  EXPECT_EQ((*in_profile)[0].language, "en");
  // A row that comes from an identity value names its entity, which forgetting needs in order to
  // tell value numbers from name numbers.
  EXPECT_TRUE((*in_profile)[0].entity.has_value());

  // Lists the name table alone, whatever the profile: Berg and Anna, but neither the company nor
  // the person value.
  auto taught = taught_names(t.slot);
  ASSERT_TRUE(taught.has_value());
  ASSERT_EQ(taught->size(), 2u);
  EXPECT_EQ((*taught)[0].name, "Berg");
  EXPECT_TRUE((*taught)[0].family);
  EXPECT_EQ((*taught)[0].profile, std::string(kProfile));
}

// With an entity, the number means a value of that identity and just that value goes. Without one,
// it means a single name, and the value added along with it goes too.
TEST_F(UserNames, ForgettingANameTakesItsAddedValuesOnlyWithoutAnEntity) {
  auto anna = add_user_name("Anna", UserNameKind::Given, true, std::nullopt, "de", t.slot);
  auto acme = add_user_name("Acme AG", UserNameKind::Company, false, std::nullopt, "de", t.slot);
  ASSERT_TRUE(anna && acme);
  const std::uint32_t identity = names_you_added(model())->number;

  ASSERT_TRUE(forget_user_name(*acme, identity, t.slot).has_value());
  EXPECT_EQ(names_you_added(model())->values.size(), 1u);  // Anna's person value stays

  const std::uint32_t revision = store_revision(t.slot);
  ASSERT_TRUE(forget_user_name(*anna, std::nullopt, t.slot).has_value());
  // One step for the name and one for its person value, matching the two made when it was taught.
  EXPECT_EQ(store_revision(t.slot), revision + 2);
  EXPECT_TRUE(model().user_names.empty());
  // The identity itself remains after its last value is gone.
  EXPECT_TRUE(names_you_added(model())->values.empty());
}

// Both ways of forgetting refuse an unknown number, and the unchanged file shows that nothing was
// saved on the way.
TEST_F(UserNames, ForgettingANumberNoNameHasWritesNothing) {
  const std::string before = testing::read_file(t.dir / "vault.qv");
  auto forgotten = forget_user_name(42, std::nullopt, t.slot);
  ASSERT_FALSE(forgotten.has_value());
  EXPECT_EQ(forgotten.error(), ApiError(not_found("no taught name with that id")));
  EXPECT_FALSE(forget_name(42, t.slot).has_value());
  EXPECT_EQ(testing::read_file(t.dir / "vault.qv"), before);
}

// A given name and a person take different paths to the vault, so each is tried against the lock.
// Reading is refused as well and does not give an empty list.
TEST_F(UserNames, ALockedVaultRefusesEveryOperation) {
  t.lock_vault();
  EXPECT_TRUE(add_user_name("Anna", UserNameKind::Given, false, std::nullopt, "de", t.slot)
                  .error()
                  .is<api_error::VaultLocked>());
  EXPECT_TRUE(add_user_name("Anna B", UserNameKind::Person, false, std::nullopt, "de", t.slot)
                  .error()
                  .is<api_error::VaultLocked>());
  EXPECT_TRUE(user_names(std::nullopt, t.slot).error().is<api_error::VaultLocked>());
  EXPECT_TRUE(taught_names(t.slot).error().is<api_error::VaultLocked>());
}

TEST_F(UserNames, ASourceGivenEmptyIsStoredAsNone) {
  auto anna = add_user_name("Anna", UserNameKind::Given, false, std::nullopt, "de", t.slot);
  ASSERT_TRUE(anna.has_value());
  // Both fields are filled first, so that the clearing below has something to remove. An empty
  // string and nullopt then end up the same, as no value.
  ASSERT_TRUE(set_user_name_source(*anna, "Liste 2020", "CC0", t.slot).has_value());
  EXPECT_EQ(model().user_names[0].source, "Liste 2020");
  ASSERT_TRUE(set_user_name_source(*anna, std::string(), std::nullopt, t.slot).has_value());
  EXPECT_EQ(model().user_names[0].source, std::nullopt);
  EXPECT_EQ(model().user_names[0].licence, std::nullopt);
}

}  // namespace
}  // namespace quillet
