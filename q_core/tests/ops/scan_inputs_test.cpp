/*
 * Exercises the step that turns a vault's model into what a scan needs: known values, exceptions,
 * user names and label rules. The tests of known_values build a bare VaultModel, so filtering by
 * profile, policy and list, removal of duplicates and ordering show without a vault. The
 * add_protected_word tests change such a model, then look at its exemptions and at the counter
 * that numbers them. The last two tests go through an unlocked vault and the functions ending in
 * for_scan, where the lock state and the idle clock decide whether there is anything to return.
 */
#include "ops/scan_inputs.h"

#include "support/unlocked_vault.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

// The kind is fixed to Person, whatever identity the value is put into. Expectations on
// KnownValue::kind below rest on that, even for a company.
VaultValue value(std::uint32_t number, std::string text, std::vector<std::string> aliases = {},
                 Policy policy = Policy::Always, std::optional<std::string> list = std::nullopt) {
  VaultValue v;
  v.number = number;
  v.kind = Kind::Person;
  v.policy = policy;
  v.text = std::move(text);
  v.aliases = std::move(aliases);
  v.list = std::move(list);
  return v;
}

// Exemptions built here share number 1 and one token, so tests using this helper can tell them
// apart only by text and reach.
Exemption exemption(std::string text, std::vector<ExemptionReach> reaches = {}) {
  Exemption e;
  e.number = 1;
  e.kind = Kind::Custom;
  e.text = std::move(text);
  e.tokens = {"__Q_AB12_CUSTOM_0000__"};
  e.reaches = std::move(reaches);
  return e;
}

std::vector<std::string> spellings(const std::vector<KnownValue>& values) {
  std::vector<std::string> out;
  for (const auto& v : values) out.push_back(v.spelling);
  return out;
}

TEST(ScanInputs, HolderNamesKindAndNumberOnly) {
  EXPECT_EQ(holder_text(EntityKind::Person, 7), "PERSON #07");
  EXPECT_EQ(holder_text(EntityKind::Company, 1234), "COMPANY #1234");
  EXPECT_EQ(holder_text(EntityKind::Client, 0), "CLIENT #00");
  EXPECT_EQ(holder_text(EntityKind::Custom, 42), "CUSTOM #42");
}

// Values are dropped for a Manual policy, for a list that is switched off and for an identity of
// another profile. An empty alias adds no spelling. What is left comes longest first: "Unlisted"
// has 8 letters, "Berg AG" 7, "Anna" and "Anni" 4, "On" 2.
TEST(ScanInputs, KnownValuesFollowProfilePolicyAndLists) {
  VaultModel m = empty_vault_model();
  m.identities.push_back({7, EntityKind::Person, "Anna", std::nullopt,
                          {value(1, "Anna", {"Anni", ""}), value(2, "Manual", {}, Policy::Manual)}});
  m.identities.push_back({8, EntityKind::Company, "Firm", std::string("p-a"),
                          {value(3, "Berg AG", {}, Policy::Suggest)}});
  m.identities.push_back({9, EntityKind::Client, "Listed", std::nullopt,
                          {value(4, "Off", {}, Policy::Always, "sv"),
                           value(5, "On", {}, Policy::Always, "de"),
                           value(6, "Unlisted", {}, Policy::Always, "fr")}});
  // "fr" has no setting here, yet its value is expected below: a list counts as on until a setting
  // turns it off.
  m.list_settings = {{"sv", false}, {"de", true}};

  struct Case {
    const char* name;
    std::optional<std::string> profile;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"no profile: only records without one", std::nullopt, {"Unlisted", "Anna", "Anni", "On"}},
      {"profile p-a: its own and the shared", "p-a", {"Unlisted", "Berg AG", "Anna", "Anni", "On"}},
      {"another profile", "p-b", {"Unlisted", "Anna", "Anni", "On"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(spellings(known_values(m, c.profile, false, 0)), c.expected);
  }
  auto values = known_values(m, "p-a", false, 0);
  // The holder is built from the identity's kind and number, COMPANY and 8, while the last field
  // is the value's own kind, which the helper set to Person. The identity's name "Firm" does not
  // appear.
  EXPECT_EQ(values[1], (KnownValue{"Berg AG", "COMPANY #08", 8, Policy::Suggest, Kind::Person}));
  EXPECT_EQ(values[2].holder, "PERSON #07");
  // An alias carries the same holder as the value it belongs to.
  EXPECT_EQ(values[3].holder, "PERSON #07");
}

// An exemption whose reach covers the current conversation or profile keeps its word out of the
// list, and one that reaches everywhere keeps it out in each case. Blank text is skipped. A word
// that equals an identity's spelling after NFC is not listed twice.
TEST(ScanInputs, RememberedWordsJoinUnlessCoveredHere) {
  VaultModel m = empty_vault_model();
  m.identities.push_back({1, EntityKind::Person, "A", std::nullopt, {value(1, "Jörg")}});
  m.exemptions = {
      exemption("Jo\xCC\x88rg"),  // the same spelling once composed
      exemption("   "),
      exemption("in conversation 4", {exemption_reach::Session{4}}),
      exemption("in profile p", {exemption_reach::Profile{"p"}}),
      exemption("nowhere", {exemption_reach::Everywhere{}}),
      exemption("plain"),  // as long as "Jörg": stays after the identity's spelling
  };
  struct Case {
    const char* name;
    std::optional<std::string> profile;
    bool in_conversation;
    std::uint32_t conversation;
    std::vector<std::string> expected;
  };
  // Order is by length in UTF-8 bytes: "in conversation 4" has 17, "in profile p" 12, "Jörg" 5
  // because its ö takes two, and "plain" 5. Counted in characters, "Jörg" would fall behind
  // "plain".
  const Case cases[] = {
      {"conversation 4 open", std::nullopt, true, 4, {"in profile p", "Jörg", "plain"}},
      {"conversation 5 open", std::nullopt, true, 5,
       {"in conversation 4", "in profile p", "Jörg", "plain"}},
      {"number 4 without a conversation", std::nullopt, false, 4,
       {"in conversation 4", "in profile p", "Jörg", "plain"}},
      {"profile p", "p", false, 0, {"in conversation 4", "Jörg", "plain"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto values = known_values(m, c.profile, c.in_conversation, c.conversation);
    EXPECT_EQ(spellings(values), c.expected);
    // In each case the longest entry is a remembered word. It belongs to no identity, so it gets a
    // fixed holder text and number 0.
    EXPECT_EQ(values.front().holder, "a word you protected");
    EXPECT_EQ(values.front().number, 0u);
    EXPECT_EQ(values.front().policy, Policy::Always);
    EXPECT_EQ(values.front().kind, Kind::Custom);
  }
}

// "Anna Berg" must come before "Anna", which is its beginning. The sort is stable: "AB" and "CD"
// are equally long and stay in the model's order.
TEST(ScanInputs, LongestSpellingFirstKeepingOrder) {
  VaultModel m = empty_vault_model();
  m.identities.push_back({1, EntityKind::Person, "A", std::nullopt,
                          {value(1, "AB"), value(2, "Anna"), value(3, "Anna Berg"), value(4, "CD")}});
  EXPECT_EQ(spellings(known_values(m, std::nullopt, false, 0)),
            (std::vector<std::string>{"Anna Berg", "Anna", "AB", "CD"}));
}

// The decomposed and the composed spelling fall together after NFC, so four values give a set of
// three.
TEST(ScanInputs, SpellingSetIsNfcOncePerText) {
  std::vector<KnownValue> values = {{"b"}, {"Jo\xCC\x88rg"}, {"Jörg"}, {"a"}};
  EXPECT_EQ(normalised_spelling_set(values), (std::set<std::string>{"Jörg", "a", "b"}));
}

// Each case starts from one exemption, "Anna" under number 4 with a single token. A known word
// gains the token or takes the new kind, an unknown word becomes a second exemption, and blank
// text or an empty token changes nothing. The returned bool tells whether the model changed.
TEST(ScanInputs, AddProtectedWord) {
  const std::string token = "__Q_AB12_PERSON_1111__";
  const std::string other = "__Q_AB12_PERSON_2222__";
  struct Case {
    const char* name;
    Kind kind;
    std::string text, token;
    bool changed;
    std::vector<std::string> tokens;  // of the first exemption afterwards
    Kind kind_after;
    std::size_t exemptions;
  };
  const Case cases[] = {
      {"same token, same kind", Kind::Person, "Anna", token, false, {token}, Kind::Person, 1},
      {"same token, other kind", Kind::Email, "Anna", token, true, {token}, Kind::Email, 1},
      {"new token appended once", Kind::Person, "Anna", other, true, {token, other}, Kind::Person, 1},
      {"matches after NFC", Kind::Person, "Anna", other, true, {token, other}, Kind::Person, 1},
      {"blank text", Kind::Person, " \t", token, false, {token}, Kind::Person, 1},
      {"empty token", Kind::Person, "Berg", "", false, {token}, Kind::Person, 1},
      {"new word", Kind::Phone, "Berg", other, true, {token}, Kind::Person, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VaultModel m = empty_vault_model();
    m.next_exemption_number = 5;
    // The kind is left at its default, and the cases that expect no change of kind rely on that
    // default being Person.
    Exemption first;
    first.number = 4;
    first.text = "Anna";
    first.tokens = {token};
    m.exemptions.push_back(first);
    EXPECT_EQ(add_protected_word(m, c.kind, c.text, c.token, 1'700'000'000), c.changed);
    EXPECT_EQ(m.exemptions[0].tokens, c.tokens);
    EXPECT_EQ(m.exemptions[0].kind, c.kind_after);
    ASSERT_EQ(m.exemptions.size(), c.exemptions);
    // Reached by the "new word" case alone. The new exemption takes the counter's value, 5, and
    // the counter moves on to 6.
    if (c.exemptions == 2) {
      const Exemption& added = m.exemptions[1];
      EXPECT_EQ(added.number, 5u);
      EXPECT_EQ(m.next_exemption_number, 6u);
      EXPECT_EQ(added.text, c.text);
      EXPECT_EQ(added.kind, c.kind);
      EXPECT_EQ(added.taught, 1'700'000'000u);
      EXPECT_EQ(added.tokens, std::vector<std::string>{c.token});
      EXPECT_TRUE(added.reaches.empty());
    }
  }
}

// 4294967295 is the largest 32-bit number. It can still be given once, but the next word would
// need a number that does not exist, so it is refused and the list keeps its one entry.
TEST(ScanInputs, NoSecondExemptionUnderTheLastNumber) {
  VaultModel m = empty_vault_model();
  m.next_exemption_number = 4294967295u;
  ASSERT_EQ(add_protected_word(m, Kind::Person, "Anna", "__Q_AB12_PERSON_1111__", 0), true);
  EXPECT_EQ(m.exemptions.back().number, 4294967295u);
  auto again = add_protected_word(m, Kind::Person, "Berg", "__Q_AB12_PERSON_2222__", 0);
  ASSERT_FALSE(again.has_value());
  EXPECT_TRUE(again.error().is<api_error::InputRefused>());
  EXPECT_EQ(m.exemptions.size(), 1u);
}

TEST(ScanInputs, ListsForAScanFollowTheVault) {
  testing::UnlockedVault u;
  u.set([](VaultModel& m) {
    m.identities.push_back({1, EntityKind::Person, "A", std::nullopt, {value(1, "Anna")}});
    // An entry without a profile applies to any scan, one with a profile only to scans under it.
    // Hence one exception without a profile and two under "p".
    m.exceptions = {{1, Kind::Person, std::nullopt, "Herr", 0},
                    {2, Kind::Person, std::string("p"), "Frau", 0}};
    m.label_rules = {{3, Kind::TaxId, std::nullopt, "Steuer-ID", 0},
                     {4, Kind::Contract, std::string("q"), "Vertrag", 0}};
    UserName given;
    given.name = "Anna";
    UserName family;
    family.name = "Berg";
    family.family = true;
    family.scope = "p";
    UserName off;
    off.name = "Olle";
    off.list = "sv";
    m.user_names = {given, family, off};
    m.list_settings = {{"sv", false}};
  });
  const std::optional<std::string> p = "p";
  EXPECT_EQ(exceptions_for_scan(u.vault, std::nullopt).size(), 1u);
  EXPECT_EQ(exceptions_for_scan(u.vault, p).size(), 2u);
  EXPECT_EQ(user_names_for_scan(u.vault, std::nullopt),
            (std::vector<ScanUserName>{{"Anna", ScanUserName::Part::Given}}));
  EXPECT_EQ(user_names_for_scan(u.vault, p),
            (std::vector<ScanUserName>{{"Anna", ScanUserName::Part::Given},
                                       {"Berg", ScanUserName::Part::Family}}));
  EXPECT_EQ(known_values_for_scan(u.vault, std::nullopt, false, 0).size(), 1u);
  const auto keywords = label_rules_for_scan(u.vault, p);
  ASSERT_EQ(keywords.size(), 1u);
  // The id is "u" followed by the rule's number, and the keyword is stored in lower case whatever
  // the user typed. The rule scoped to "q" is left out under "p".
  EXPECT_EQ(keywords[0].id, "u3");
  EXPECT_EQ(keywords[0].keyword, "steuer-id");
  EXPECT_EQ(keywords[0].code, "you");
  EXPECT_EQ(keywords[0].source, Source::ByHand);
  EXPECT_EQ(keywords[0].shape, ValueShape::Word);
  EXPECT_EQ(keywords[0].kind, Kind::TaxId);
  EXPECT_EQ(label_rules_for_scan(u.vault, std::string("q")).size(), 2u);

  // A locked vault gives empty lists instead of an error. The four calls that find it locked add
  // nothing to the lock count, which stays at 1.
  u.vault.lock_vault();
  EXPECT_TRUE(label_rules_for_scan(u.vault, p).empty());
  EXPECT_TRUE(exceptions_for_scan(u.vault, p).empty());
  EXPECT_TRUE(user_names_for_scan(u.vault, p).empty());
  EXPECT_TRUE(known_values_for_scan(u.vault, p, false, 0).empty());
  EXPECT_EQ(u.vault.lock_count(), 1u);
}

TEST(ScanInputs, IdleVaultLocksBeforeGivingItsLists) {
  testing::UnlockedVault u;
  u.set([](VaultModel& m) {
    m.settings.auto_lock_minutes = 1;
    m.identities.push_back({1, EntityKind::Person, "A", std::nullopt, {value(1, "Anna")}});
  });
  u.vault.set_auto_lock_minutes(1);
  // Exactly 60 seconds of idling is still within a limit of one minute. The 61 seconds after the
  // next call exceed it, and the request itself then locks the vault before it answers.
  u.clock.advance(std::chrono::seconds(60));
  EXPECT_EQ(known_values_for_scan(u.vault, std::nullopt, false, 0).size(), 1u);  // stamps
  u.clock.advance(std::chrono::seconds(61));
  EXPECT_TRUE(known_values_for_scan(u.vault, std::nullopt, false, 0).empty());
  EXPECT_EQ(u.vault.vault_state_of(), VaultState::Locked);
}

}  // namespace
}  // namespace quillet
