/*
 * Checks the snapshot that gathers what the vault was taught (values, exceptions and label rules)
 * together with the fixed rule sets. Given a profile, it keeps the entries that hold everywhere
 * plus those carrying exactly that id; without one it keeps everything. The profile's language
 * codes then select among the rule sets. Rows describe where an entry applies and must not reveal
 * the spellings of taught values. The snapshot needs an open vault, while rule_sets and
 * label_rule_languages work without one.
 */
#include "ops/taught/privacy_rules.h"

#include "support/test_store.h"
#include "ops/scan_inputs.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

// Two profiles (one named), identities of every profile, of Acme and of a
// profile the vault no longer has; exceptions and label rules alike.
void fill(VaultModel& m) {
  // The language lists are untidy on purpose of the cases below: out of order, with a duplicate,
  // with "fr", which has no rule set, and in capitals.
  m.profiles = {{"p-acme-1", "Acme", {"sv", "fr", "de", "de"}}, {"p-beta-2", "Beta", {"DE"}}};
  Identity all{1, EntityKind::Person, "Everyone's", std::nullopt, {}};
  all.values.push_back({10, Kind::Person, Policy::Always, "Erika Mustermann",
                        {"E. Mustermann", "Erika M.", "Mustermann"}, 100, std::nullopt});
  Identity acme{2, EntityKind::Client, "Acme GmbH", "p-acme-1", {}};
  acme.values.push_back({11, Kind::Email, Policy::Always, "erika@acme.example", {}, 200, std::nullopt});
  acme.values.push_back({12, Kind::Phone, Policy::Manual, "+49 30 1234567", {}, 300, std::nullopt});
  Identity gone{3, EntityKind::Company, "Orphan", "p-gone-9", {}};
  gone.values.push_back({13, Kind::Company, Policy::Always, "Orphan AG", {}, 400, std::nullopt});
  Identity beta{4, EntityKind::Client, "Beta", "p-beta-2", {}};
  beta.values.push_back({14, Kind::Iban, Policy::Always, "DE89370400440532013000", {}, 500, std::nullopt});
  m.identities = {all, acme, gone, beta};
  m.exceptions = {{1, Kind::Person, std::nullopt, "Berlin", 600},
                  {2, Kind::Company, "p-acme-1", "Acme", 700},
                  {3, Kind::Person, "p-beta-2", "Beta", 800}};
  m.label_rules = {{2, Kind::Contract, std::nullopt, "Vertrag", 10},
                   {7, Kind::TaxId, "p-acme-1", "Steuer", 20},
                   {5, Kind::Custom, "p-beta-2", "Kennung", 30}};
}

// Works for any row type with a number member and keeps the order of the rows, so the comparisons
// below check the order as well as the selection.
template <class Row>
std::vector<std::uint32_t> numbers_of(const std::vector<Row>& rows) {
  std::vector<std::uint32_t> out;
  for (const auto& r : rows) out.push_back(r.number);
  return out;
}

TEST(PrivacyRules, ScopeOrderAndLanguages) {
  testing::TestStore t;
  t.create_vault();
  t.teach(fill);
  using V = std::vector<std::uint32_t>;
  using S = std::vector<std::string>;
  struct Case {
    const char* name;
    std::optional<std::string> profile;
    V values, exceptions, rules;
    S languages;
  };
  const Case cases[] = {
      {"no profile: everything", std::nullopt, {10, 11, 12, 13, 14}, {1, 2, 3}, {7, 5, 2}, {}},
      {"a profile: its own and every profile's", "p-acme-1", {10, 11, 12}, {1, 2}, {7, 2},
       {"de", "sv"}},
      {"capitalised languages select nothing", "p-beta-2", {10, 14}, {1, 3}, {5, 2}, {}},
      {"an unknown id: only what holds everywhere or carries it", "p-gone-9", {10, 13}, {1}, {2},
       {}},
      {"an id with a trailing space is another id", "p-acme-1 ", {10}, {1}, {2}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = privacy_rules_snapshot(c.profile, t.slot);
    ASSERT_TRUE(s.has_value()) << s.error().describe();
    EXPECT_EQ(s->profile, c.profile);
    EXPECT_EQ(numbers_of(s->taught_values), c.values);
    EXPECT_EQ(numbers_of(s->taught_exceptions), c.exceptions);
    EXPECT_EQ(numbers_of(s->label_rules), c.rules);
    EXPECT_EQ(s->profile_languages, c.languages);
    // The full table of rule sets is returned for each profile; only profile_languages varies.
    EXPECT_EQ(s->rule_sets, rule_sets());
    EXPECT_TRUE(s->flag);
    // The revision is read after the snapshot and still agrees with it, so taking a snapshot does
    // not move it.
    EXPECT_EQ(s->revision, store_revision(t.slot));
  }
}

TEST(PrivacyRules, RowsNameTheScopeAndNeverASpelling) {
  testing::TestStore t;
  t.create_vault();
  t.teach(fill);
  auto s = privacy_rules_snapshot(std::nullopt, t.slot);
  ASSERT_TRUE(s.has_value());
  const TaughtValueRow& erika = s->taught_values[0];
  EXPECT_EQ(erika.identity, 1u);
  EXPECT_EQ(erika.identity_name, "Everyone's");
  EXPECT_EQ(erika.alias_count, 3u);
  EXPECT_EQ(erika.taught, 100u);
  EXPECT_EQ(erika.profile, std::nullopt);
  EXPECT_EQ(erika.note, "You taught Quillet this value. Scope: Everywhere.");
  EXPECT_EQ(erika.source, KnowledgeSource::UserTaughtValue);
  EXPECT_EQ(s->taught_values[1].profile_name, "Acme");
  EXPECT_EQ(s->taught_values[1].note, "You taught Quillet this value. Scope: Acme.");
  // Index 3 is value 13. Its row keeps the id "p-gone-9", but with no profile to take a name from,
  // the note says "Everywhere".
  const TaughtValueRow& orphan = s->taught_values[3];
  EXPECT_EQ(orphan.profile, "p-gone-9");
  EXPECT_EQ(orphan.profile_name, std::nullopt);
  EXPECT_EQ(orphan.note, "You taught Quillet this value. Scope: Everywhere.");
  EXPECT_EQ(s->taught_exceptions[0].note, "This value is excluded in Everywhere.");
  EXPECT_EQ(s->taught_exceptions[1].note, "This value is excluded in Acme.");
  EXPECT_EQ(s->taught_exceptions[1].source, KnowledgeSource::UserException);
  EXPECT_EQ(s->label_rules[0], (LabelRuleRow{7, "Steuer", Kind::TaxId, "p-acme-1", "Acme", 20}));

  const VaultModel m = t.step([](Store& st) { return *st.vault.model(); });
  // Each row is compared with the spellings of all values, aliases included, and not just its own.
  // The identity name "Orphan" passes because it does not contain the full spelling "Orphan AG".
  // Exceptions are left out: the text of exception 2 is "Acme", which its note also contains as
  // the profile name.
  for (const auto& row : s->taught_values)
    for (const auto& i : m.identities)
      for (const auto& v : i.values)
        for (const auto& spelling : spellings_of(v)) {
          EXPECT_EQ(row.identity_name.find(spelling), std::string::npos) << spelling;
          EXPECT_EQ(row.note.find(spelling), std::string::npos) << spelling;
        }
}

TEST(PrivacyRules, RuleSetsAndLanguages) {
  // The rows are compared exactly, counts and order included, so a change to a rule set has to be
  // carried over here.
  EXPECT_EQ(rule_sets(), (std::vector<RuleSetRow>{{"de", "Deutsch (DE)", 45},
                                                  {"en", "English (EN)", 50},
                                                  {"sv", "Svenska (SV)", 20}}));
  using S = std::vector<std::string>;
  struct Case {
    S codes, selected;
  };
  // The result follows the order of the rule sets, not that of the codes, and names each language
  // once: sv, fr, de, de gives de, sv. Codes must match exactly, so "DE" and " de" select nothing.
  const Case cases[] = {{{"sv", "fr", "de", "de"}, {"de", "sv"}},
                        {{"DE"}, {}},
                        {{" de"}, {}},
                        {{}, {}},
                        {{"en"}, {"en"}}};
  for (const auto& c : cases) EXPECT_EQ(label_rule_languages(c.codes), c.selected);
}

TEST(PrivacyRules, LockedOrAbsentVault) {
  testing::TestStore t;
  // A store in which no vault was created gives the same error as a locked vault, so callers
  // cannot tell the two apart by it.
  auto absent = privacy_rules_snapshot(std::nullopt, t.slot);
  ASSERT_FALSE(absent.has_value());
  EXPECT_EQ(absent.error(), ApiError{api_error::VaultLocked{}});
  t.create_vault();
  t.lock_vault();
  auto locked = privacy_rules_snapshot(std::nullopt, t.slot);
  ASSERT_FALSE(locked.has_value());
  EXPECT_EQ(locked.error(), ApiError{api_error::VaultLocked{}});
  // The rule sets do not depend on the vault and stay available while it is locked.
  EXPECT_EQ(rule_sets().size(), 3u);
}

}  // namespace
}  // namespace quillet
