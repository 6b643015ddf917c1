/*
 * Checks the lists of taught names, one for each language code, as they are shown, moved,
 * forgotten and switched on or off. A list has no record of its own: its row is put together from
 * the list settings, the single names and the identity values that carry its code. Tests fill the
 * vault model directly, call an operation and compare the rows or the model afterwards. The last
 * tests follow a switched-off list into the scan and check the revision and the lock.
 */
#include "ops/taught/user_lists.h"

#include "support/test_store.h"
#include "ops/scan_inputs.h"
#include "ops/taught/user_names.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

UserName name_in(std::uint32_t number, std::string name, std::string list) {
  return UserName{.number = number, .name = std::move(name), .list = std::move(list)};
}

VaultValue value_in(std::uint32_t number, Kind kind, std::string text, std::string list) {
  return VaultValue{.number = number, .kind = kind, .text = std::move(text), .list = std::move(list)};
}

// Each test gets its own store with a new, unlocked vault, so numbers and settings never carry
// over between tests.
struct UserLists : ::testing::Test {
  void SetUp() override { t.create_vault(); }
  // Returns a copy taken inside a store step. It does not follow later changes, so tests call it
  // again after each operation.
  VaultModel model() {
    return t.step([](Store& s) { return *s.vault.model(); });
  }
  // A refusal is recorded as a test failure and gives an empty list, so the comparison in the test
  // still runs without reading a missing value.
  std::vector<UserListRow> lists() {
    auto rows = user_lists(t.slot);
    EXPECT_TRUE(rows.has_value()) << rows.error().describe();
    return rows.value_or(std::vector<UserListRow>{});
  }
  testing::TestStore t;
};

// A code gets a row if it occurs in any of the three sources. For de, the name Berg and the person
// value X Y make 2. For fr, the two companies count as names and the customer number goes in the
// second count. The sv row comes from its setting alone. A list without a setting, such as en,
// counts as switched on.
TEST_F(UserLists, RowsFromSettingsNamesAndValuesInCodeOrder) {
  t.teach([](VaultModel& m) {
    m.list_settings = {{"sv", false}, {"de", true}};
    m.user_names = {name_in(1, "Anna", "en"), name_in(2, "Berg", "de")};
    m.identities.push_back({1, EntityKind::Custom, std::string(kNamesYouAdded), std::nullopt,
                            {value_in(1, Kind::Company, "Acme", "fr"), value_in(2, Kind::Company, "Beta", "fr"),
                             value_in(3, Kind::CustomerNo, "K-1", "fr"), value_in(4, Kind::Person, "X Y", "de")}});
  });
  EXPECT_EQ(lists(), (std::vector<UserListRow>{{"de", 2, 0, true},
                                               {"en", 1, 0, true},
                                               {"fr", 2, 1, true},
                                               {"sv", 0, 0, false}}));
}

// Codes are lower-cased before they are compared, so de and DE are the same list here. The unknown
// code in the sentence is wrapped in direction isolates, U+2068 and U+2069, which the expected
// text must contain.
TEST_F(UserLists, MovingIsRefusedForTheSameOrAnUnknownLanguage) {
  struct Case {
    const char* name;
    std::string from;
    std::string to;
    std::string sentence;
  };
  const Case cases[] = {
      {"same code", "de", "de", "that list is already this language"},
      {"same code in capitals", "de", "DE", "that list is already this language"},
      {"unknown target", "de", "zz",
       "\u00AB\u2068zz\u2069\u00BB is not a language this build knows; a list is a language, one for each"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto moved = move_user_list(c.from, c.to, t.slot);
    ASSERT_FALSE(moved.has_value());
    EXPECT_EQ(moved.error(), ApiError(input_refused(c.sentence)));
  }
}

// A move takes the single names and leaves identity values where they are. The result counts the
// names moved, here Anna and Berg.
TEST_F(UserLists, MovingTakesTheNamesAndDropsTheSourceSetting) {
  t.teach([](VaultModel& m) {
    m.list_settings = {{"de", false}, {"sv", true}, {"fr", false}};
    m.user_names = {name_in(1, "Anna", "de"), name_in(2, "Berg", "de")};
    m.identities.push_back({1, EntityKind::Custom, std::string(kNamesYouAdded), std::nullopt,
                            {value_in(1, Kind::Company, "Acme", "de")}});
  });
  auto moved = move_user_list("de", "en", t.slot);
  ASSERT_TRUE(moved.has_value());
  EXPECT_EQ(*moved, 2u);
  // The de setting, which was off, is gone and en is added at the end, switched on. The old state
  // of the source is not passed on.
  EXPECT_EQ(model().list_settings,
            (std::vector<ListSetting>{{"sv", true}, {"fr", false}, {"en", true}}));
  // The value keeps its list, which shows again, switched on.
  EXPECT_EQ(lists(), (std::vector<UserListRow>{{"de", 1, 0, true},
                                               {"en", 2, 0, true},
                                               {"fr", 0, 0, false},
                                               {"sv", 0, 0, true}}));

  // Moving an empty list is no error and gives 0. The sv setting is still dropped, and fr keeps
  // its own setting, which stays off.
  auto empty = move_user_list("sv", "fr", t.slot);
  ASSERT_TRUE(empty.has_value());
  EXPECT_EQ(*empty, 0u);
  EXPECT_EQ(model().list_settings, (std::vector<ListSetting>{{"fr", false}, {"en", true}}));
}

// The plan counts without changing anything, so it must give the same number as the forgetting
// that follows: Anna and Lund make 2. Forgetting again finds nothing and gives 0, not an error.
TEST_F(UserLists, ForgettingRemovesTheNamesAndTheSettingAsThePlanSaid) {
  t.teach([](VaultModel& m) {
    m.list_settings = {{"de", true}};
    m.user_names = {name_in(1, "Anna", "de"), name_in(2, "Berg", "sv"), name_in(3, "Lund", "de")};
  });
  auto plan = user_list_plan("de", t.slot);
  ASSERT_TRUE(plan.has_value());
  EXPECT_EQ(*plan, 2u);
  auto forgotten = forget_user_list("de", t.slot);
  ASSERT_TRUE(forgotten.has_value());
  EXPECT_EQ(*forgotten, 2u);
  EXPECT_EQ(lists(), (std::vector<UserListRow>{{"sv", 1, 0, true}}));
  auto again = forget_user_list("de", t.slot);
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(*again, 0u);
}

// Switching twice updates the one setting in place. Unlike a move, switching does not lower-case
// the code, so DE becomes a separate list. Its row comes first because capitals sort before small
// letters in byte order, and Anna still counts under de alone.
TEST_F(UserLists, SwitchingKeepsOneSettingAndCapitalsMakeAListOfTheirOwn) {
  t.teach([](VaultModel& m) { m.user_names = {name_in(1, "Anna", "de")}; });
  ASSERT_TRUE(set_user_list_enabled("de", false, t.slot).has_value());
  ASSERT_TRUE(set_user_list_enabled("de", true, t.slot).has_value());
  ASSERT_TRUE(set_user_list_enabled("DE", false, t.slot).has_value());
  EXPECT_EQ(model().list_settings, (std::vector<ListSetting>{{"de", true}, {"DE", false}}));
  EXPECT_EQ(lists(), (std::vector<UserListRow>{{"DE", 0, 0, false}, {"de", 1, 0, true}}));
}

TEST_F(UserLists, ASwitchedOffListNoLongerFeedsTheScan) {
  t.teach([](VaultModel& m) {
    m.user_names = {name_in(1, "Zelenka", "sv")};
    m.identities.push_back({1, EntityKind::Custom, std::string(kNamesYouAdded), std::nullopt,
                            {value_in(1, Kind::Company, "Acme Nord", "sv")}});
  });
  // Gives the number of single names and of known values handed to the scan. One switch must take
  // out both kinds of entry, so the pair goes from 1 and 1 to 0 and 0.
  auto inputs = [&] {
    return t.step([](Store& s) {
      return std::pair{user_names_for_scan(s.vault, std::nullopt).size(),
                       known_values_for_scan(s.vault, std::nullopt, false, 0).size()};
    });
  };
  EXPECT_EQ(inputs(), (std::pair<std::size_t, std::size_t>{1, 1}));
  ASSERT_TRUE(set_user_list_enabled("sv", false, t.slot).has_value());
  EXPECT_EQ(inputs(), (std::pair<std::size_t, std::size_t>{0, 0}));
}

// Each successful change raises the revision by one, even when there was nothing to do: no name is
// in de when it is forgotten, and the move has none to take.
TEST_F(UserLists, ChangesRaiseTheRevisionAndALockedVaultRefuses) {
  const std::uint32_t before = store_revision(t.slot);
  ASSERT_TRUE(set_user_list_enabled("de", false, t.slot).has_value());
  ASSERT_TRUE(forget_user_list("de", t.slot).has_value());
  ASSERT_TRUE(move_user_list("de", "sv", t.slot).has_value());
  EXPECT_EQ(store_revision(t.slot), before + 3);
  t.lock_vault();
  EXPECT_TRUE(user_lists(t.slot).error().is<api_error::VaultLocked>());
  EXPECT_TRUE(user_list_plan("de", t.slot).error().is<api_error::VaultLocked>());
  EXPECT_TRUE(set_user_list_enabled("de", true, t.slot).error().is<api_error::VaultLocked>());
}

}  // namespace
}  // namespace quillet
