/*
 * Teaches small vaults in which several identities share a spelling, then checks what forgetting
 * one value takes away, what it leaves and what it refuses. A value is addressed by identity
 * number plus value number, and the everywhere flag decides whether the match stops at that
 * identity's own profile. forget_plan gives the preview and forget_value carries it out, and both
 * must return the same ForgetPlan. Later tests look for the forgotten text through known_values
 * and through a fresh import, where it would show up again.
 */
#include "ops/taught/forgetting.h"

#include "support/temp_dir.h"
#include "support/test_store.h"
#include "ops/document/import.h"
#include "ops/document/open_documents.h"
#include "ops/scan_inputs.h"

#include <gtest/gtest.h>

#include <fstream>

namespace quillet {
namespace {

// "Anna Berg" in Acme twice (with alias), in every profile once, and in
// Beta as person identity 7.
void fill(VaultModel& m) {
  m.profiles = {{"p-acme-1", "Acme", {}}, {"p-beta-2", "Beta", {}}};
  Identity a{1, EntityKind::Client, "Acme contact", "p-acme-1", {}};
  a.values.push_back({1, Kind::Person, Policy::Always, "Anna Berg", {"A. Berg"}, 1, std::nullopt});
  Identity b{2, EntityKind::Company, "Acme staff", "p-acme-1", {}};
  // The name is the main text of value 1 but only an alias here, yet forgetting value 1 takes this
  // whole value along.
  b.values.push_back({2, Kind::Person, Policy::Always, "Berg, Anna", {"A. Berg", "Anna Berg"}, 1,
                      std::nullopt});
  // This second value keeps identity 2 in the vault once its name is forgotten.
  b.values.push_back({3, Kind::Email, Policy::Always, "anna@acme.example", {}, 1, std::nullopt});
  // Letter case makes another spelling.
  Identity everywhere{3, EntityKind::Custom, "Mine", std::nullopt, {}};
  everywhere.values.push_back({4, Kind::Person, Policy::Always, "ANNA BERG", {}, 1, std::nullopt});
  // Empty from the start. It survives in each case below, so a forget removes only the identities
  // that it empties itself.
  Identity unfilled{4, EntityKind::Project, "Later", "p-acme-1", {}};
  Identity beta{7, EntityKind::Person, "Beta contact", "p-beta-2", {}};
  beta.values.push_back({5, Kind::Person, Policy::Always, "Anna Berg", {}, 1, std::nullopt});
  m.identities = {a, b, everywhere, unfilled, beta};
  // A failing ASSERT_TRUE returns from this helper only, not from the test, and it compiles here
  // because the helper returns void.
  ASSERT_TRUE(add_protected_word(m, Kind::Person, "Anna Berg", "__Q_AB12_PERSON_1111__", 1));
}

const std::vector<std::string> kSentences = {
    "Documents you have already protected keep their tokens",
    "Answers you have already received are unchanged",
    "Documents already protected still read their names back"};

// The closing sentence depends on the everywhere flag and follows the three fixed ones. Vectors
// compare element by element, so the order counts.
std::vector<std::string> sentences(const char* last) {
  auto out = kSentences;
  out.push_back(last);
  return out;
}

// Compares whole spellings exactly, so the "ANNA BERG" that stays in the vault does not count as
// "Anna Berg".
bool offered(testing::TestStore& t, const std::optional<std::string>& profile, const char* text) {
  return t.step([&](Store& s) {
    for (const auto& k : known_values(*s.vault.model(), profile, false, 0))
      if (k.spelling == text) return true;
    return false;
  });
}

TEST(Forgetting, PlansAndForgets) {
  struct Case {
    const char* name;
    std::uint32_t identity, value;
    bool everywhere;
    ForgetPlan plan;
    std::vector<std::uint32_t> identities_after;  // after forget_value
  };
  const char* left_alone = "Other profiles that know it separately are left alone";
  const char* nobody = "No other identity in this vault knows this value";
  // The three counts fit values, their aliases and profiles. Within Acme, values 1 and 2 go with 1
  // + 2 aliases, giving 2, 3, 1. Everywhere adds Beta's value 5, which has no alias, giving 3, 3,
  // 2. The last list names who still knows the spelling: identity 7 in the first case, nobody in
  // the others. Identity 3 is not in it, because "ANNA BERG" is another spelling.
  const Case cases[] = {
      {"within the profile", 1, 1, false,
       {"Anna Berg", 2, 3, 1, {"Acme"}, sentences(left_alone), {"PERSON #07"}},
       {2, 3, 4, 7}},
      {"everywhere", 1, 1, true,
       {"Anna Berg", 3, 3, 2, {"Acme", "Beta"}, sentences(nobody), {}},
       {2, 3, 4}},
      {"an identity of every profile reaches only those", 3, 4, false,
       {"ANNA BERG", 1, 0, 1, {"Everywhere"}, sentences(left_alone), {}},
       {1, 2, 4, 7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs its own store, because forget_value changes the vault.
    testing::TestStore t;
    t.create_vault();
    t.teach(fill);
    const VaultModel before = t.step([](Store& s) { return *s.vault.model(); });
    const std::uint32_t revision = store_revision(t.slot);
    EXPECT_EQ(forget_plan(c.identity, c.value, c.everywhere, t.slot), c.plan);
    // Planning leaves the model as it was; only forget_value may change it.
    EXPECT_EQ(t.step([](Store& s) { return *s.vault.model(); }), before);
    EXPECT_EQ(forget_value(c.identity, c.value, c.everywhere, t.slot), c.plan);
    EXPECT_EQ(store_revision(t.slot), revision);
    std::vector<std::uint32_t> left;
    for (const auto& i : t.step([](Store& s) { return s.vault.model()->identities; }))
      left.push_back(i.number);
    EXPECT_EQ(left, c.identities_after);
  }
}

TEST(Forgetting, EverywhereStopsTheScanOfferingIt) {
  testing::TestStore t;
  t.create_vault();
  t.teach(fill);
  ASSERT_TRUE(forget_value(1, 1, false, t.slot));
  EXPECT_FALSE(offered(t, "p-acme-1", "A. Berg"));
  EXPECT_TRUE(offered(t, "p-beta-2", "Anna Berg"));
  // Acme's copies went with the first call, so Beta's value 5 is the one left for this call to
  // remove.
  ASSERT_TRUE(forget_value(7, 5, true, t.slot));
  for (auto profile : {std::optional<std::string>{}, std::optional<std::string>{"p-acme-1"},
                       std::optional<std::string>{"p-beta-2"}})
    EXPECT_FALSE(offered(t, profile, "Anna Berg"));
}

// What a document read for `profile` protects, as the text it covers.
std::vector<std::string> protected_texts(testing::TestStore& t, const char* profile,
                                         std::string_view text) {
  // Each call opens a new session, so the text is scanned against the vault as it stands at that
  // moment.
  const auto n = open_session(t.slot, profile, "en");
  auto view = import_text(t.slot, n, text);
  std::vector<std::string> out;
  // A failed import also gives an empty list, so an empty result says something only next to a
  // check that found the word before.
  if (!view) return out;
  for (const auto& m : view->marks)
    if (m.state == MarkState::Protected)
      out.push_back(view->text.substr(m.span.start, m.span.end - m.span.start));
  return out;
}

TEST(Forgetting, TheNextScanNoLongerProtectsIt) {
  testing::TestStore t;
  t.create_vault();
  t.teach([](VaultModel& m) {
    m.profiles = {{"p-acme-1", "Acme", {}}, {"p-beta-2", "Beta", {}}};
    Identity a{1, EntityKind::Custom, "Code A", "p-acme-1", {}};
    a.values.push_back({1, Kind::Custom, Policy::Always, "zqx-falcon", {}, 1, std::nullopt});
    Identity b{7, EntityKind::Person, "Code B", "p-beta-2", {}};
    b.values.push_back({2, Kind::Custom, Policy::Always, "zqx-falcon", {}, 1, std::nullopt});
    m.identities = {a, b};
  });
  constexpr std::string_view kText = "the code word is zqx-falcon today";
  const std::vector<std::string> protects = {"zqx-falcon"};
  ASSERT_EQ(protected_texts(t, "p-beta-2", kText), protects);
  auto plan = forget_plan(1, 1, false, t.slot);
  ASSERT_TRUE(plan.has_value());
  // Both values are of Kind::Custom, so the label "PERSON #07" comes from the kind and number of
  // the identity that holds the value. The identity's name, "Code B", does not appear.
  EXPECT_EQ(plan->still_known_by, std::vector<std::string>{"PERSON #07"});
  ASSERT_TRUE(forget_value(1, 1, true, t.slot));
  EXPECT_TRUE(protected_texts(t, "p-beta-2", kText).empty());
  EXPECT_TRUE(protected_texts(t, "p-acme-1", kText).empty());
}

TEST(Forgetting, Refusals) {
  testing::TestStore t;
  t.create_vault();
  t.teach(fill);
  // Value 5 exists, but under identity 7: the two numbers must belong together. Identity 9 does
  // not exist at all, and both give the same error.
  EXPECT_EQ(forget_plan(1, 5, false, t.slot).error(), ApiError{api_error::UnknownToken{}});
  EXPECT_EQ(forget_plan(9, 1, false, t.slot).error(), ApiError{api_error::UnknownToken{}});
  {
    // One byte appended on disk is enough for the change to be noticed. The inner block closes the
    // stream, so the byte is written before the next call.
    std::ofstream out(t.dir.path() / "vault.qv", std::ios::app | std::ios::binary);
    out << "x";
  }
  EXPECT_TRUE(forget_plan(1, 1, false, t.slot).error().is<api_error::VaultChangedElsewhere>());
  // The file still differs from what was read, yet the error is now VaultLocked: the lock takes
  // precedence.
  t.lock_vault();
  EXPECT_EQ(forget_value(1, 1, false, t.slot).error(), ApiError{api_error::VaultLocked{}});
}

}  // namespace
}  // namespace quillet
