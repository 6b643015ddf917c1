/*
 * Drives the profile operations against a test store and compares each result with the whole row
 * or error expected. The first test runs a table of steps on one vault, where later steps depend
 * on the rows and ids left by earlier ones, and checks the store revision around each step. The
 * second shows which refusals come first once the vault is locked.
 */
#include "ops/taught/profiles.h"

#include "support/test_store.h"
#include "ops/document/open_documents.h"

#include <gtest/gtest.h>

#include <functional>

namespace quillet {
namespace {

ApiError refused(const char* reason) { return input_refused(reason); }

// The steps share one vault, so their order matters: the id p-acme-1 used from the seventh step on
// exists because the first step created it. Moving or inserting a create step shifts the number at
// the end of the ids after it.
TEST(Profiles, OneVaultStepByStep) {
  testing::TestStore t;
  t.create_vault();
  // An open document whose pack is sv. A profile created with this document number starts with sv
  // as its language, while no number, or 999 which no document has, gives de.
  const std::uint32_t pack_sv = open_session(t.slot, std::nullopt, "sv");
  using S = std::vector<std::string>;
  struct Case {
    const char* name;
    std::function<Result<ProfileRow>(StoreSlot&)> run;
    Result<ProfileRow> expected;
    // Whether the step moves the store revision up by one. Refused steps set it to false, which
    // shows that a refusal leaves the revision alone.
    bool raises = true;
  };
  // Returns the last row, since a new profile goes to the end of the list. The id check comes
  // first so that a refusal is passed on as the step's own error.
  auto create = [](const char* name, std::optional<std::uint32_t> doc) {
    return [=](StoreSlot& s) -> Result<ProfileRow> {
      auto id = create_profile(name, doc, s);
      if (!id) return fail(id.error());
      auto rows = profiles(s);
      return rows->back();
    };
  };
  // An id that no profile has gives InvalidSession here, whereas renaming such an id gives a
  // not-found sentence.
  auto languages = [](const char* id, S codes) {
    return [=](StoreSlot& s) { return set_profile_languages(id, codes, s); };
  };
  // Reads the first row back, which is the right one only while the successful rename in the table
  // is for p-acme-1, the first profile created.
  auto rename = [](const char* id, const char* name) {
    return [=](StoreSlot& s) -> Result<ProfileRow> {
      auto done = rename_profile(id, name, s);
      if (!done) return fail(done.error());
      return profiles(s)->front();
    };
  };
  // An id is p-, the slug, a hyphen and a running number. In "Müller & Söhne" the two spaces and
  // the ampersand each become a hyphen, giving müller---söhne. Hyphens at the ends are cut, so
  // "***" leaves an empty slug and the id p--3. Lower-casing covers ASCII alone, so Ö and Ä stay
  // capitals while GmbH becomes gmbh.
  const Case cases[] = {
      {"trimmed name, default pack", create("  Acme  ", std::nullopt),
       ProfileRow{"p-acme-1", "Acme", {"de"}}},
      {"the same name again", create("Acme", pack_sv), ProfileRow{"p-acme-2", "Acme", {"sv"}}},
      {"punctuation only", create("***", 999), ProfileRow{"p--3", "***", {"de"}}},
      {"letters outside ASCII kept", create("Müller & Söhne", std::nullopt),
       ProfileRow{"p-müller---söhne-4", "Müller & Söhne", {"de"}}},
      {"a capital outside ASCII stays", create("Öl-Ärger GmbH", std::nullopt),
       ProfileRow{"p-Öl-Ärger-gmbh-5", "Öl-Ärger GmbH", {"de"}}},
      {"a blank name", create(" \t", std::nullopt),
       fail(refused("a profile needs a name you will recognise")), false},
      {"capitalised code refused", languages("p-acme-1", {"sv", "DE"}),
       fail(not_found("there is no rule set called \u00ABDE\u00BB")), false},
      {"duplicates kept", languages("p-acme-1", {"de", "de"}),
       ProfileRow{"p-acme-1", "Acme", {"de", "de"}}},
      {"an empty list leaves none", languages("p-acme-1", {}), ProfileRow{"p-acme-1", "Acme", {}}},
      {"unknown id", languages("p-nobody-9", {"en"}), fail(api_error::InvalidSession{}), false},
      {"rename", rename("p-acme-1", "  Acme AB "), ProfileRow{"p-acme-1", "Acme AB", {}}},
      {"rename with a trailing space on the id", rename("p-acme-1 ", "X"),
       fail(not_found("that profile is not in this vault")), false},
      {"rename to a blank name", rename("p-acme-1", "  "),
       fail(refused("a profile needs a name you will recognise")), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::uint32_t before = store_revision(t.slot);
    EXPECT_EQ(c.run(t.slot), c.expected);
    EXPECT_EQ(store_revision(t.slot), before + (c.raises ? 1 : 0));
  }
  EXPECT_EQ(profile_slug("  --a b--  "), "a-b");
  EXPECT_EQ(profile_slug("a\xFF" "b"), "a-b");  // a byte that is no character
}

// An empty vault first gives an empty list, not an error, so the errors further down come from the
// lock. No profile p-acme-1 exists here, so the lock is reported ahead of an unknown id.
TEST(Profiles, LockedVault) {
  testing::TestStore t;
  t.create_vault();
  auto empty = profiles(t.slot);
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->empty());
  t.lock_vault();
  const ApiError locked = api_error::VaultLocked{};
  EXPECT_EQ(profiles(t.slot).error(), locked);
  EXPECT_EQ(create_profile("Acme", std::nullopt, t.slot).error(), locked);
  EXPECT_EQ(rename_profile("p-acme-1", "Acme", t.slot).error(), locked);
  EXPECT_EQ(set_profile_languages("p-acme-1", {"de"}, t.slot).error(), locked);
  // The name is checked before the vault.
  EXPECT_EQ(create_profile(" ", std::nullopt, t.slot).error(),
            refused("a profile needs a name you will recognise"));
}

}  // namespace
}  // namespace quillet
