/*
 * Checks rules at the outer edge of the library against a fresh TestStore. The store's revision
 * rises by one with a call that succeeds, even if that call had nothing to do, and stays put when
 * the call is refused. The last test leaves the store aside and checks how path bytes become
 * displayable text.
 */
#include "api/api.h"

#include "support/open_text.h"
#include "support/test_store.h"
#include "text/path_text.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace quillet {
namespace {

using testing::open_text;
using testing::TestStore;

TEST(Api, UndoWithNothingToUndoStillRaisesTheRevisionAndAnUnknownDocumentChangesNothing) {
  TestStore t;
  const auto session = open_text(t, "nothing to protect here");
  const auto before = store_revision(t.slot);

  const auto outcome = api::undo_last_protection(session, t.slot);
  ASSERT_TRUE(outcome.has_value()) << outcome.error().describe();
  EXPECT_TRUE(std::holds_alternative<undo_outcome::NothingToUndo>(*outcome));
  EXPECT_EQ(store_revision(t.slot), before + 1);

  // Only one document is open, so session + 7 names none. The refusal must leave the revision at
  // before + 1.
  const auto unknown = api::undo_last_protection(session + 7, t.slot);
  ASSERT_FALSE(unknown.has_value());
  EXPECT_TRUE(unknown.error().is<api_error::InvalidSession>());
  EXPECT_EQ(store_revision(t.slot), before + 1);
}

TEST(Api, LockingALockedVaultSucceedsAndRaisesTheRevisionEachTime) {
  TestStore t;
  t.create_vault();
  const auto before = store_revision(t.slot);
  ASSERT_TRUE(api::vault_lock(t.slot).has_value());
  ASSERT_TRUE(api::vault_lock(t.slot).has_value());
  // The second lock finds the vault already locked, yet it counts as well, hence two steps.
  EXPECT_EQ(store_revision(t.slot), before + 2);
  EXPECT_EQ(*api::vault_state(t.slot), VaultState::Locked);
}

TEST(Api, APathThatIsNoUnicodeIsShownWithReplacementCharacters) {
  struct Case {
    const char* name;
    std::string path;
    std::string text;
  };
  // ED A0 80 would spell the surrogate U+D800, which UTF-8 forbids. Each of its three bytes
  // becomes its own U+FFFD, written EF BF BD.
  const Case cases[] = {
      {"plain", "/home/anna/Quillet", "/home/anna/Quillet"},
      {"accented", "/home/j\xC3\xB6rg", "/home/j\xC3\xB6rg"},
      {"stray byte", "/home/\xFF" "x", "/home/\xEF\xBF\xBD" "x"},
      {"surrogate encoded", "/a\xED\xA0\x80", "/a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(path_text(std::filesystem::path(c.path)), c.text);
  }
}

}  // namespace
}  // namespace quillet
