/*
 * Follows a label rule from teaching to its effect: the word is cleaned and stored, listed for
 * display, forgotten by number, and finally used by a scan to protect what stands after it. The
 * tests read the stored model beside the listed rows, because the rows add the profile's name.
 * Rule numbers come from a counter kept in the model, and a successful teach raises the store
 * revision by one.
 */
#include "ops/taught/label_rules.h"

#include "support/test_store.h"
#include "ops/document/import.h"
#include "ops/document/open_documents.h"
#include "ops/vault_access.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

using testing::TestStore;

// A vault that cannot be read gives an empty list here, the same as a vault without rules, so the
// result is meaningful only while the vault is open.
std::vector<LabelRule> stored_rules(TestStore& t) {
  return t.step([](Store& s) {
    auto model = vault_read(s.vault);
    return model ? (*model)->label_rules : std::vector<LabelRule>{};
  });
}

TEST(TeachLabelRule, StoresTheWordTrimmedAndComposed) {
  TestStore t;
  t.create_vault();
  t.teach([](VaultModel& m) { m.profiles.push_back({"acme", "Acme Ltd", {"de"}}); });
  t.clock.set_unix(1234);
  const auto before = store_revision(t.slot);
  // The space and tab in front and the no-break space at the end are trimmed, and "e" plus the
  // combining acute accent becomes the single letter U+00E9.
  auto number = teach_label_rule(" \tKe\u0301nnung\u00A0", Kind::Contract, "acme", t.slot);
  ASSERT_TRUE(number.has_value()) << number.error().describe();
  EXPECT_EQ(*number, 1u);
  EXPECT_EQ(store_revision(t.slot), before + 1);
  EXPECT_EQ(stored_rules(t),
            (std::vector<LabelRule>{{1, Kind::Contract, "acme", "K\u00E9nnung", 1234}}));
  EXPECT_EQ(label_rules(t.slot).value(),
            (std::vector<LabelRuleRow>{{1, "K\u00E9nnung", Kind::Contract, "acme", "Acme Ltd", 1234}}));
}

TEST(TeachLabelRule, Refusals) {
  struct Case {
    const char* name;
    std::string label;
    std::optional<std::string> profile;
    bool locked;
    ApiError error;
  };
  const Case cases[] = {
      {"blank label", "  ", std::nullopt, false, input_refused("a rule needs a word to look for")},
      {"blank label, vault locked", " \t", std::nullopt, true,
       input_refused("a rule needs a word to look for")},
      {"unknown profile", "Kennung", "nobody", false, not_found("that profile is not in this vault")},
      {"padded profile id", "Kennung", " acme", false, not_found("that profile is not in this vault")},
      {"vault locked", "Kennung", std::nullopt, true, api_error::VaultLocked{}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestStore t;
    t.create_vault();
    t.teach([](VaultModel& m) { m.profiles.push_back({"acme", "Acme Ltd", {"de"}}); });
    if (c.locked) t.lock_vault();
    const auto before = store_revision(t.slot);
    EXPECT_EQ(teach_label_rule(c.label, Kind::Contract, c.profile, t.slot).error(), c.error);
    EXPECT_EQ(store_revision(t.slot), before);
    // stored_rules would be empty for a locked vault whatever it held, so the check is made only
    // where it can fail.
    if (!c.locked) {
      EXPECT_TRUE(stored_rules(t).empty());
    }
  }
}

TEST(LabelRules, NewestFirstAndForgottenNumbersAreNotGivenAgain) {
  TestStore t;
  // No vault has been created yet, and that is reported just like a locked one.
  EXPECT_EQ(label_rules(t.slot).error(), ApiError{api_error::VaultLocked{}});
  t.create_vault();
  EXPECT_TRUE(label_rules(t.slot).value().empty());
  // The numbers 2, 7 and 5, taught in that order.
  t.teach([](VaultModel& m) {
    m.profiles.push_back({"acme", "Acme Ltd", {"de"}});
    m.label_rules = {{2, Kind::Contract, std::nullopt, "a", 1},
                     {7, Kind::Project, "acme", "b", 2},
                     {5, Kind::Custom, "gone", "c", 3}};
    m.next_label_rule_number = 8;
  });
  // "Newest" goes by number, not by the time taught: rule 5 has time 3 and rule 7 time 2, yet 7
  // comes first.
  const auto rows = label_rules(t.slot).value();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].number, 7u);
  EXPECT_EQ(rows[0].profile_name, "Acme Ltd");
  EXPECT_EQ(rows[1].number, 5u);
  EXPECT_EQ(rows[1].profile, "gone");
  // The vault has no profile "gone". The rule is still listed with its id but without a name, and
  // its scope text further down reads "This profile".
  EXPECT_FALSE(rows[1].profile_name.has_value());
  EXPECT_EQ(rows[2].number, 2u);

  EXPECT_EQ(forget_label_rule(4, t.slot).error(), not_found("there is no rule with that number"));
  ASSERT_TRUE(forget_label_rule(7, t.slot).has_value());
  // With 7 forgotten the highest number left is 5, but the counter stands at 8, so 8 is given and
  // 7 is not used again. Teaching the same word and kind once more makes a second rule, 9, instead
  // of finding the first.
  EXPECT_EQ(teach_label_rule("a", Kind::Contract, std::nullopt, t.slot).value(), 8u);
  EXPECT_EQ(teach_label_rule("a", Kind::Contract, std::nullopt, t.slot).value(), 9u);

  auto words = t.step([](Store& s) { return label_rule_texts_in_vault(s.vault); });
  auto scopes = t.step([](Store& s) { return label_rule_scopes_in_vault(s.vault); });
  EXPECT_EQ(words.value(), (std::map<std::uint32_t, std::string>{{2, "a"}, {5, "c"}, {8, "a"}, {9, "a"}}));
  EXPECT_EQ(scopes.value(), (std::map<std::uint32_t, std::string>{
                                {2, "Everywhere"}, {5, "This profile"}, {8, "Everywhere"}, {9, "Everywhere"}}));
}

TEST(LabelRules, TheNextScanMarksWhatFollowsTheWord) {
  TestStore t;
  t.create_vault();
  auto number = teach_label_rule("Glimmerzahl", Kind::Contract, std::nullopt, t.slot);
  ASSERT_TRUE(number.has_value());
  const auto n = open_session(t.slot, std::nullopt, "de");
  ASSERT_TRUE(import_text(t.slot, n, "Die Glimmerzahl QX4471 steht fest.").has_value());
  const auto places = t.step([&](Store& s) { return s.open_documents.at(n).protections; });
  ASSERT_EQ(places.size(), 1u);
  // "Die " takes offsets 0 to 3, the label 4 to 14 and a space 15, so "QX4471" runs from 16 up to,
  // but not including, 22. The label itself stays unprotected.
  EXPECT_EQ(places[0].start, 16u);
  EXPECT_EQ(places[0].end, 22u);
  // The reason ends in the rule's number, which ties the mark back to the rule that caused it.
  EXPECT_EQ(places[0].reason, "you:u" + std::to_string(*number));
  EXPECT_EQ(places[0].source, Source::ByHand);
  EXPECT_EQ(places[0].kind, Kind::Contract);
}

}  // namespace
}  // namespace quillet
