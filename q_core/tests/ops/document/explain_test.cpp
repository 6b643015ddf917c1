/*
 * Checks how the program explains why a piece of text is protected. The tests go from the parts to
 * the whole: the fixed sentences, then build_explanation on benches made by hand, then the helpers
 * that read rule ids, and last explain, which finds the open document and looks up the vault
 * before building the answer. Who protected a place is read from the protection's source, reason
 * and flags, together with a finding over the same span. Taught rules are tied to their scope and
 * word by the number in ids such as "you:u3".
 */
#include "ops/document/explain.h"

#include "support/test_store.h"
#include "ops/taught/entities.h"
#include "ops/document/explanation_texts.h"
#include "ops/taught/label_rules.h"
#include "ops/store.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

using testing::TestStore;

// Shared by the sentence table and the case of a protection the last scan missed, so both expect
// the same wording.
const std::string kMissed =
    "What found this no longer claims it \u2014 the value was forgotten, or the pack changed. It "
    "stays protected here so that taking it back does not expose it. \u00ABRemove protection\u00BB "
    "is the way to take it back.";

// "Anna Berg zahlt 12345" with protections over "Anna" [0, 4), "Berg" [5, 9)
// and "12345" [16, 21).
Bench fixture(std::vector<Protection> protections, std::vector<BenchFinding> findings = {},
              std::optional<std::string> profile = std::nullopt) {
  Bench bench;
  bench.text = "Anna Berg zahlt 12345";
  bench.protections = std::move(protections);
  bench.findings = std::move(findings);
  // Matters for Scope::Profile alone: without a profile, such a protection is explained as
  // applying to this session.
  bench.profile = std::move(profile);
  return bench;
}

// The default token is the same for each call, so a test that counts places by token passes its
// own.
Protection at(std::size_t start, std::size_t end, Source source, std::string reason,
              Scope scope = Scope::Conversation, std::string token = "T1") {
  Protection p;
  p.token = std::move(token);
  p.start = start;
  p.end = end;
  p.reason = std::move(reason);
  p.source = source;
  p.scope = scope;
  return p;
}

// The rules in more come on top of the one that made the finding, so two entries here are told as
// "3 rules agree".
BenchFinding finding_at(std::size_t start, std::size_t end, std::vector<std::string> more,
                        std::string explanation) {
  BenchFinding f;
  f.start = start;
  f.end = end;
  f.more = std::move(more);
  f.explanation = std::move(explanation);
  return f;
}

TEST(ExplanationTexts, EverySentenceAsShown) {
  using T = ExplanationText;
  // The marks U+2068 and U+2069 around a placeholder are Unicode direction isolates. They keep a
  // right-to-left word from reordering the sentence it is put into.
  const std::pair<T, std::string_view> expected[] = {
      {T::TaughtRule, "You taught Quillet this rule"},
      {T::ByHand, "You protected this by hand"},
      {T::KeptWord, "You protected this word before, and Quillet kept it"},
      {T::Shape, "A shape that needs no language"},
      {T::ShapeAgreed, "A shape that needs no language, and you agreed"},
      {T::FoundAgreed, "{} found it, and you agreed"},
      {T::VaultValue, "You taught Quillet this value"},
      {T::RulesAgree, "{} rules agree"},
      {T::SelectedYourself, "You selected these words yourself"},
      {T::KeptSince, "Kept in your vault since {}"},
      {T::MissedByLastScan, kMissed},
      {T::OnePlace, "This one place"},
      {T::Session, "This session"},
      {T::Profile, "This profile"},
      {T::Everywhere, "Everywhere"},
      {T::PrivacyRule, "A privacy rule"},
      {T::NamedPrivacyRule, "A {} privacy rule"},
      {T::TaughtToProtect, "You taught Quillet to protect what follows \u00AB\u2068{}\u2069\u00BB"},
      {T::AgreedAsWell, "{} agreed as well"},
      {T::EmptySelection, "empty or reversed selection ({}..{})"},
      {T::NothingProtected, "nothing is protected there"},
  };
  // A sentence added to the program without a row here fails at this line.
  ASSERT_EQ(std::size(expected), kExplanationTexts.size());
  for (const auto& [which, sentence] : expected) {
    SCOPED_TRACE(sentence);
    EXPECT_EQ(explanation_text(which), sentence);
  }
  // Arguments fill the placeholders from left to right. With too few of them the remaining {}
  // stays in the text, and the call does not fail.
  EXPECT_EQ(explanation_text(T::EmptySelection, {"4", "2"}), "empty or reversed selection (4..2)");
  EXPECT_EQ(explanation_text(T::EmptySelection, {"4"}), "empty or reversed selection (4..{})");
}

TEST(BuildExplanation, WhoDecidedWhatAndWhere) {
  Protection hand = at(0, 4, Source::ByHand, "selected by you");
  // The source is the same as for a selection by hand, so the "you:u3" reason alone must turn the
  // answer into a taught rule, and decided_by_you into true.
  Protection rule_place = at(0, 4, Source::ByHand, "you:u3");
  // Two vault reasons are told apart: this text means a kept word, while "vault:PERSON #02" below
  // means a taught value. A kept word counts as the user's decision without the flag being set.
  Protection kept_word = at(0, 4, Source::Vault, "vault:a word you protected");
  Protection general = at(16, 21, Source::GeneralRule, "iban");
  Protection general_agreed = general;
  // With the flag set, the same general rule gains ", and you agreed" and reports decided_by_you.
  general_agreed.decided_by_you = true;
  Protection pack_agreed = at(0, 4, Source::LanguagePack, "de:name");
  pack_agreed.decided_by_you = true;
  Protection missed = at(0, 4, Source::Vault, "vault:PERSON #02");
  // Adds the long sentence as a second detail and leaves the reason for the protection as it was.
  missed.missed_by_last_scan = true;
  // Both maps are keyed by rule number, 3 for "you:u3". The words go to each case, but the scopes
  // only to some: a taught rule with no scope entry is explained as applying everywhere.
  const std::map<std::uint32_t, std::string> scopes{{3, "This profile"}};
  const std::map<std::uint32_t, std::string> words{{3, "Konto"}};

  struct Case {
    const char* name;
    Bench bench;
    std::pair<std::size_t, std::size_t> selection;
    std::map<std::uint32_t, std::string> rule_scopes;
    std::string why;
    std::vector<std::string> details;
    std::string where;
    bool decided_by_you;
  };
  // A finding over the same span replaces the raw reason in the details with its own explanation,
  // split at the middle dot into one line per part. The number of rules is the size of more plus
  // one. In the kept-word row the taught rule also takes over the why and the scope; in the
  // three-rule row, which has a general rule's protection and passes no scopes, it adds just a
  // detail line. Selections need not match a place exactly: 1 to 2 lies inside one, and 2 to 7
  // touches two, of which the first is explained.
  const Case cases[] = {
      {"by hand", fixture({hand}), {0, 4}, {}, "You protected this by hand",
       {"You selected these words yourself"}, "This session", false},
      {"a taught rule's place", fixture({rule_place}), {1, 2}, scopes,
       "You taught Quillet this rule", {"You selected these words yourself"}, "This profile", true},
      {"a taught rule's place after the rule was forgotten", fixture({rule_place}), {0, 4}, {},
       "You taught Quillet this rule", {"You selected these words yourself"}, "Everywhere", true},
      {"a kept word a taught rule agrees with",
       fixture({kept_word}, {finding_at(0, 4, {"you:u3"}, "a name")}), {0, 4}, scopes,
       "You taught Quillet this rule",
       {"2 rules agree", "You taught Quillet to protect what follows \u00AB\u2068Konto\u2069\u00BB", "a name"},
       "This profile", true},
      {"a kept word", fixture({kept_word}), {0, 4}, {},
       "You protected this word before, and Quillet kept it", {"vault:a word you protected"},
       "This session", true},
      {"a general rule with no finding", fixture({general}), {16, 21}, {},
       "A shape that needs no language", {"iban"}, "This session", false},
      {"a general rule the user agreed to", fixture({general_agreed}), {16, 21}, {},
       "A shape that needs no language, and you agreed", {"iban"}, "This session", true},
      {"a finding three rules agree on",
       fixture({general}, {finding_at(16, 21, {"iban", "you:u3"}, "a bank account \u00B7 iban agreed as well")}),
       {16, 21}, {}, "A shape that needs no language",
       {"3 rules agree", "You taught Quillet to protect what follows \u00AB\u2068Konto\u2069\u00BB",
        "a bank account", "iban agreed as well"},
       "This session", false},
      {"a pack rule the user agreed to", fixture({pack_agreed}), {0, 4}, {},
       "A German privacy rule found it, and you agreed", {"de:name"}, "This session", true},
      {"missed by the last scan", fixture({missed}), {0, 4}, {}, "You taught Quillet this value",
       {"vault:PERSON #02", kMissed}, "This session", false},
      {"scope profile without a profile", fixture({at(0, 4, Source::GeneralRule, "x", Scope::Profile)}),
       {0, 4}, {}, "A shape that needs no language", {"x"}, "This session", false},
      {"scope profile in a profile",
       fixture({at(0, 4, Source::GeneralRule, "x", Scope::Profile)}, {}, "acme"), {0, 4}, {},
       "A shape that needs no language", {"x"}, "This profile", false},
      {"scope once", fixture({at(0, 4, Source::GeneralRule, "x", Scope::Once)}), {0, 4}, {},
       "A shape that needs no language", {"x"}, "This one place", false},
      {"scope always", fixture({at(0, 4, Source::GeneralRule, "x", Scope::Always)}), {0, 4}, {},
       "A shape that needs no language", {"x"}, "Everywhere", false},
      {"a selection over two protections",
       fixture({at(0, 4, Source::GeneralRule, "first"), at(5, 9, Source::ByHand, "second")}),
       {2, 7}, {}, "A shape that needs no language", {"first"}, "This session", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The leading nullopt stands for no vault value, so these answers rest on the bench and the
    // two maps.
    const auto out = build_explanation(c.bench, c.selection.first, c.selection.second,
                                       {std::nullopt, c.rule_scopes, words});
    ASSERT_TRUE(out.has_value()) << out.error().describe();
    EXPECT_EQ(out->why, c.why);
    EXPECT_EQ(out->details, c.details);
    EXPECT_EQ(out->where_it_applies, c.where);
    EXPECT_EQ(out->decided_by_you, c.decided_by_you);
  }
}

TEST(BuildExplanation, VaultFactsAndPlaces) {
  // The three places share the token "A". One is selected below, yet places must be 3, because it
  // counts the token across the document.
  const Bench bench = fixture({at(0, 4, Source::Vault, "vault:PERSON #01", Scope::Always, "A"),
                               at(5, 9, Source::Vault, "vault:PERSON #01", Scope::Always, "A"),
                               at(16, 21, Source::Vault, "vault:PERSON #01", Scope::Always, "A")});
  struct Case {
    const char* name;
    ValueSpellings value;
    std::vector<std::string> details;
    TaughtReach reach;
  };
  // The time is in seconds since 1970, so 86400 is one day later, 2 January. At second 0 no date
  // is told and the protection's reason is shown instead, although taught_on still carries the 0.
  // The last field picks the reach: true gives ThisProfile, false gives Everywhere.
  const Case cases[] = {
      {"taught at second 0", {{"Anne"}, 0, 4, 9, false}, {"vault:PERSON #01"}, TaughtReach::Everywhere},
      {"taught on a later day", {{}, 86400, 4, 9, true}, {"Kept in your vault since 2 Jan 1970"},
       TaughtReach::ThisProfile},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto out = build_explanation(bench, 5, 9, {c.value, {}, {}});
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->details, c.details);
    EXPECT_EQ(out->taught_on, c.value.taught);
    EXPECT_EQ(out->entity, 4u);
    EXPECT_EQ(out->value, 9u);
    EXPECT_EQ(out->other_spellings, c.value.aliases);
    EXPECT_EQ(out->reach, c.reach);
    EXPECT_EQ(out->places, 3u);
    EXPECT_EQ(out->token, "A");
    EXPECT_EQ(out->scope, Scope::Always);
  }
  // The selection runs from the end of "Berg" to the start of the number. Ends are exclusive, so
  // touching both neighbours covers neither.
  EXPECT_EQ(build_explanation(bench, 9, 16, {}).error(), bad_span("nothing is protected there"));
}

TEST(DescribeRuleId, NamesTheBuiltInLabelSetsOnly) {
  // The part before the first colon is taken as the language, and a bare "sv" works too. An id
  // whose first part is not a known label set, such as "fr" or "iban", gets the general sentence.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"de:name", "A German privacy rule"}, {"sv", "A Swedish privacy rule"},
      {"en:x:y", "A English privacy rule"}, {"iban", "A privacy rule"},
      {"fr:name", "A privacy rule"},        {"", "A privacy rule"},
  };
  for (const auto& [rule, sentence] : cases) {
    SCOPED_TRACE(rule);
    EXPECT_EQ(describe_rule_id(rule), sentence);
  }
}

TEST(DescribeClaimant, TaughtRulesByTheirWordElseAgreement) {
  const std::map<std::uint32_t, std::string> words{{7, "Konto"}};
  // Rule 7 has a word and is told by it, also when written "+7". Rule 8 has none, and "you:" has
  // no number, so both fall back to the plain taught sentence. Without the colon "you" is no
  // taught rule and is treated as any other claimant.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"you:u7", "You taught Quillet to protect what follows \u00AB\u2068Konto\u2069\u00BB"},
      {"you:u+7", "You taught Quillet to protect what follows \u00AB\u2068Konto\u2069\u00BB"},
      {"you:u8", "You taught Quillet this rule"},
      {"you:", "You taught Quillet this rule"},
      {"you", "you agreed as well"},
      {"iban", "iban agreed as well"},
  };
  for (const auto& [rule, line] : cases) {
    SCOPED_TRACE(rule);
    EXPECT_EQ(describe_claimant(rule, words), line);
  }
}

TEST(TaughtRuleNumber, DigitsWithinThirtyTwoBits) {
  // The number must fill the whole rest of the id, after at most one plus sign. 4294967295 is the
  // largest value 32 bits hold; one more gives no number and does not wrap round to 0.
  const std::pair<std::string_view, std::optional<std::uint32_t>> cases[] = {
      {"you:u12", 12u},        {"you:u+7", 7u},        {"you:u4294967295", 4294967295u},
      {"you:u", std::nullopt}, {"you:u+", std::nullopt}, {"you:u-1", std::nullopt},
      {"you:u4294967296", std::nullopt}, {"you:u1x", std::nullopt}, {"you:x1", std::nullopt},
      {"you:u++1", std::nullopt},
  };
  for (const auto& [rule, number] : cases) {
    SCOPED_TRACE(rule);
    EXPECT_EQ(taught_rule_number(rule), number);
  }
}

TEST(Explain, ReadsTheVaultAndRefusesBadSelections) {
  TestStore t;
  t.create_vault();
  auto identity = create_entity(EntityKind::Person, "Anna", std::nullopt, t.slot);
  ASSERT_TRUE(identity.has_value());
  // Set just before the value is taught, so that taught_on can be checked against an exact time.
  // Zero also shows that a time of 0 is reported as a time and not as a missing one.
  t.clock.set_unix(0);
  auto value = set_value(*identity, std::nullopt, Kind::Person, "Anna", Policy::Always, t.slot);
  ASSERT_TRUE(value.has_value());
  ASSERT_TRUE(teach_label_rule("Konto", Kind::Account, std::nullopt, t.slot).has_value());
  Bench bench = fixture({at(0, 4, Source::ByHand, "you:u1")});
  // Kept equal to the key the bench is stored under in the next step, which is the number explain
  // is called with.
  bench.number = 3;
  t.step([&](Store& s) { s.open_documents.emplace(3, std::move(bench)); });

  auto out = explain(3, {0, 4}, t.slot);
  ASSERT_TRUE(out.has_value()) << out.error().describe();
  EXPECT_EQ(out->why, "You taught Quillet this rule");
  EXPECT_EQ(out->where_it_applies, "Everywhere");
  // The entity and the value are found by the selected text "Anna", although the protection itself
  // came from a taught rule and not from the vault.
  EXPECT_EQ(out->entity, *identity);
  EXPECT_EQ(out->value, *value);
  EXPECT_EQ(out->taught_on, 0u);
  // Only the selected part is asked about.
  EXPECT_FALSE(explain(3, {0, 2}, t.slot)->entity.has_value());
  // A locked vault gives no vault facts.
  t.lock_vault();
  // The explanation itself still comes, since the protections live in the open document.
  EXPECT_FALSE(explain(3, {0, 4}, t.slot)->entity.has_value());

  struct Case {
    const char* name;
    std::uint32_t session;
    Span span;
    ApiError error;
  };
  // These run with the vault locked, so refusing a selection does not depend on it. An empty
  // selection is refused even inside a word, and 10 to 15 is "zahlt", which no protection covers.
  const Case cases[] = {
      {"no such document", 9, {0, 4}, api_error::InvalidSession{}},
      {"reversed", 3, {4, 2}, bad_span("empty or reversed selection (4..2)")},
      {"empty", 3, {4, 4}, bad_span("empty or reversed selection (4..4)")},
      {"nothing protected", 3, {10, 15}, bad_span("nothing is protected there")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(explain(c.session, c.span, t.slot).error(), c.error);
  }
  // The text is 21 bytes long, so 99 lies past its end. The start is good, yet the selection is
  // refused and not cut short.
  EXPECT_FALSE(explain(3, {0, 99}, t.slot).has_value());
}

}  // namespace
}  // namespace quillet
