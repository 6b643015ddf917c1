/*
 * Checks how overlapping hits are merged into a list in which one hit stands for each contested
 * place. The tables fix the order of preference and what an absorbed hit hands on: its rule, its
 * protection or its claimants. A random test then compares the merge with a slow but obvious
 * version of the same rules, so a faster implementation can be changed with some confidence.
 */
#include "scanner/hit_merge.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace quillet {
namespace {

// The explanation is built from the rule, so a test can tell from the merged explanation which hit
// supplied it.
ScanHit hit(std::string rule, std::uint64_t start, std::uint64_t end, Kind kind, MarkState state, Source source,
            std::vector<std::string> claimants = {}) {
  ScanHit h = detector_hit(rule, "because " + rule, start, end, state, source, kind);
  h.claimants = std::move(claimants);
  return h;
}

constexpr auto P = MarkState::Protected;
constexpr auto S = MarkState::Suggested;

TEST(MergeHits, WhichHitIsKept) {
  struct Case {
    const char* name;
    std::vector<ScanHit> hits;
    std::vector<std::string> kept_rules;
  };
  // Preference runs by start, then protected state, then length, then source. In the case of three
  // hits, c (3-7) starts before b (6-9) but overlaps the accepted a (0-4), so it is absorbed. It
  // then no longer blocks b, although it is protected and overlaps b too.
  const Case cases[] = {
      {"protected beats a longer suggested one at the same start",
       {hit("long", 0, 10, Kind::Phone, S, Source::GeneralRule), hit("short", 0, 4, Kind::Phone, P, Source::LanguagePack)},
       {"short"}},
      {"with equal states the longer one",
       {hit("short", 0, 4, Kind::Phone, S, Source::GeneralRule), hit("long", 0, 10, Kind::Phone, S, Source::LanguagePack)},
       {"long"}},
      {"equal length: general rule before vault",
       {hit("vault:P 1", 0, 4, Kind::Person, S, Source::Vault), hit("iban", 0, 4, Kind::Person, S, Source::GeneralRule)},
       {"iban"}},
      {"equal length: vault before language pack",
       {hit("de:x", 0, 4, Kind::Person, S, Source::LanguagePack), hit("vault:P 1", 0, 4, Kind::Person, S, Source::Vault)},
       {"vault:P 1"}},
      {"a hit over two accepted ones goes to the first",
       {hit("a", 0, 4, Kind::Person, S, Source::GeneralRule), hit("b", 6, 9, Kind::Person, S, Source::GeneralRule),
        hit("c", 3, 7, Kind::Person, P, Source::LanguagePack)},
       {"a", "b"}},
      {"touching hits both stay",
       {hit("b", 4, 8, Kind::Person, S, Source::GeneralRule), hit("a", 0, 4, Kind::Person, S, Source::GeneralRule)},
       {"a", "b"}},
      {"empty list", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> rules;
    // Reads the rules in the order the merge returns them, so the table also fixes that the result
    // is ordered by start, as in the case where b is given before a.
    for (const auto& h : merge_hits(c.hits)) rules.push_back(h.rule);
    EXPECT_EQ(rules, c.kept_rules);
  }
}

TEST(MergeHits, SameKindAgreesOnce) {
  // Two further hits of the same rule agree with the first, but the note and the list of agreeing
  // rules name that rule once.
  const auto merged = merge_hits({hit("iban", 0, 22, Kind::Iban, P, Source::GeneralRule),
                                  hit("zz:zz-03", 0, 22, Kind::Iban, P, Source::LanguagePack),
                                  hit("zz:zz-03", 0, 22, Kind::Iban, P, Source::LanguagePack)});
  ASSERT_EQ(merged.size(), 1u);
  EXPECT_EQ(merged[0].source, Source::GeneralRule);
  EXPECT_EQ(merged[0].explanation, "because iban \u00b7 zz:zz-03 agreed as well");
  EXPECT_EQ(merged[0].agreeing_rules, (std::vector<std::string>{"zz:zz-03"}));
}

TEST(MergeHits, ProtectedAgreementProtects) {
  // The vault hit wins because it starts earlier, at 0 against 2. The absorbed hit is of the same
  // kind and protected, so the winner keeps its rule but is raised from suggested to protected.
  const auto merged = merge_hits({hit("vault:P 1", 0, 10, Kind::Person, S, Source::Vault),
                                  hit("de:title", 2, 6, Kind::Person, P, Source::LanguagePack)});
  ASSERT_EQ(merged.size(), 1u);
  EXPECT_EQ(merged[0].rule, "vault:P 1");
  EXPECT_EQ(merged[0].state, P);
}

TEST(MergeHits, OtherKindGivesOnlyItsClaimants) {
  // The kinds differ, so the absorbed hit is no agreement: it leaves no note and no agreeing rule.
  // Its claimants still join the winner's, and B, present in both lists, appears once.
  const auto merged = merge_hits({hit("vault:conflict", 0, 4, Kind::Person, S, Source::Vault, {"B", "C"}),
                                  hit("vault:A", 0, 4, Kind::Company, P, Source::Vault, {"A", "B"})});
  ASSERT_EQ(merged.size(), 1u);
  EXPECT_EQ(merged[0].rule, "vault:A");  // protected sorts first
  EXPECT_EQ(merged[0].claimants, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(merged[0].explanation, "because vault:A");
  EXPECT_TRUE(merged[0].agreeing_rules.empty());
}

// The straight reading: look through every accepted hit from the front.
std::vector<std::string> merged_the_slow_way(std::vector<ScanHit> hits) {
  auto sorted = hits;
  std::vector<ScanHit> accepted;
  // Must state the same order as the merge under test; a change to one needs the same change here.
  // A reversed span counts as length 0, which keeps the unsigned subtraction from wrapping.
  auto before = [](const ScanHit& a, const ScanHit& b) {
    auto len = [](const ScanHit& h) { return h.end < h.start ? 0 : h.end - h.start; };
    auto rank = [](Source s) { return s == Source::GeneralRule ? 0 : s == Source::Vault ? 1 : s == Source::LanguagePack ? 2 : 3; };
    if (a.start != b.start) return a.start < b.start;
    if (a.state != b.state) return a.state < b.state;
    if (len(a) != len(b)) return len(a) > len(b);
    return rank(a.source) < rank(b.source);
  };
  // Stability matters: hits equal in all four keys keep their input order, and the first of them
  // is the one accepted.
  std::stable_sort(sorted.begin(), sorted.end(), before);
  for (const auto& h : sorted) {
    bool absorbed = false;
    // Compares only with accepted hits, since an absorbed one must not absorb others. An empty hit
    // inside an accepted span overlaps it, but one exactly at its start does not: for 5-5 against
    // 5-9, 5 < 5 is false.
    for (const auto& a : accepted) absorbed = absorbed || (h.start < a.end && a.start < h.end);
    if (!absorbed) accepted.push_back(h);
  }
  std::vector<std::string> rules;
  for (const auto& a : accepted) rules.push_back(a.rule + "@" + std::to_string(a.start));
  return rules;
}

TEST(MergeHits, AgreesWithTheStraightReadingAndLeavesNoOverlap) {
  std::mt19937 rng(11);
  for (int round = 0; round < 300; ++round) {
    std::vector<ScanHit> hits;
    const int n = static_cast<int>(rng() % 30);
    for (int i = 0; i < n; ++i) {
      // Up to 29 short hits crowd into 40 start positions, so overlaps and ties are frequent.
      const std::uint64_t start = rng() % 40;
      const std::uint64_t end = start + rng() % 8;  // empty hits too
      hits.push_back(hit("r" + std::to_string(i), start, end, static_cast<Kind>(rng() % 3), rng() % 2 ? P : S,
                         static_cast<Source>(rng() % 4)));
    }
    const auto merged = merge_hits(hits);
    std::vector<std::string> rules;
    // Rule names are unique within a round, so a rule identifies the very input hit that was kept,
    // even among hits with equal keys.
    for (const auto& a : merged) rules.push_back(a.rule + "@" + std::to_string(a.start));
    ASSERT_EQ(rules, merged_the_slow_way(hits));
    // Equal starts are allowed because an empty hit can stand beside another hit at the same
    // position.
    for (std::size_t i = 1; i < merged.size(); ++i) ASSERT_LE(merged[i - 1].start, merged[i].start);
  }
}

}  // namespace
}  // namespace quillet
