/*
 * Checks how spans of a document's text become protections backed by tokens, through single
 * protect_span calls and through a ProtectionBatch. A successful call yields the token, adds a
 * protection to the bench and reuses the token entry of a value already held; a span it can't take
 * yields nothing. One batch test runs the same spans both ways, so the two paths have to agree on
 * tokens, order and refusals. Offsets are bytes of UTF-8 text.
 */
#include "ops/document/protections.h"

#include "tokens/mint_token.h"

#include "support/bench_builder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quillet {
namespace {

// The act 4 and the rule name come back on the protection, and the rule name also becomes the
// detail of a new token entry.
const ProtectAs kScan{Kind::Person, Scope::Conversation, Source::LanguagePack, "de:name", 4, false};

ProtectAs as_kind(Kind kind) {
  ProtectAs as = kScan;
  as.kind = kind;
  return as;
}

bool sorted_by_start(const Bench& bench) {
  return std::is_sorted(bench.protections.begin(), bench.protections.end(),
                        [](const Protection& a, const Protection& b) { return a.start < b.start; });
}

TEST(ProtectSpan, OneValueOneTokenWhateverItsNormalForm) {
  // "Jörg" composed at 0, decomposed at 14, and again composed at 26.
  auto bench = testing::bench_with_text("J\u00F6rg und Anna, Jo\u0308rg, J\u00F6rg");
  // The composed name takes five bytes, 0 to 5, and the decomposed one six, 16 to 22, since the
  // combining mark is a separate two-byte character after the o.
  const auto first = protect_span(bench, 0, 5, kScan);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(protect_span(bench, 16, 22, as_kind(Kind::Company)), first);
  EXPECT_EQ(protect_span(bench, 24, 29, kScan), first);
  ASSERT_EQ(bench.tokens.size(), 1u);
  const TokenEntry& entry = bench.tokens.at(*first);
  EXPECT_EQ(entry.value, "J\u00F6rg");
  EXPECT_EQ(entry.detail, "de:name");
  EXPECT_EQ(entry.scope, Scope::Conversation);
  EXPECT_EQ(entry.source, Source::LanguagePack);
  EXPECT_EQ(entry.kind, Kind::Person);
  // The entry keeps its first kind; the protection carries the caller's.
  EXPECT_EQ(bench.protections[1].kind, Kind::Company);
  EXPECT_EQ(bench.protections[1].act, 4u);
  EXPECT_EQ(bench.protections[1].reason, "de:name");
}

TEST(ProtectSpan, RefusesPlacesItCannotProtectAndChangesNothing) {
  struct Case {
    const char* name;
    std::size_t start;
    std::size_t end;
    bool protects;
  };
  // "Anna Berg Müller": a protection stands on "Berg" [5, 9).
  const Case cases[] = {
      {"touches the protection's end", 9, 10, true},
      {"touches the protection's start", 0, 5, true},
      {"one byte into the protection", 8, 10, false},
      {"inside the protection", 6, 7, false},
      {"around the protection", 4, 10, false},
      {"end inside the ü", 10, 12, false},
      {"start inside the ü", 12, 17, false},
      {"past the text", 10, 18, false},
      {"reversed", 4, 2, false},
      {"empty, though both ends are boundaries", 2, 2, false},
      {"empty at the text's end", 17, 17, false},
  };
  // In bytes, M is 10, the ü 11 to 13 and the text ends at 17, so 12 falls in the middle of a
  // character. A fresh bench per case keeps an accepted span from blocking the next one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto bench = testing::bench_with_text("Anna Berg M\u00FCller");
    ASSERT_TRUE(protect_span(bench, 5, 9, kScan).has_value());
    const auto protections = bench.protections;
    const auto tokens = bench.tokens;
    EXPECT_EQ(protect_span(bench, c.start, c.end, kScan).has_value(), c.protects);
    if (!c.protects) {
      EXPECT_EQ(bench.protections, protections);
      EXPECT_EQ(bench.tokens, tokens);
    }
  }
}

TEST(ProtectSpan, ListStaysSortedWhateverTheOrderOfCalls) {
  auto bench = testing::bench_with_text("a1 b2 c3 d4 e5");
  // The first start is neither the lowest nor the highest, so later spans must go in before, after
  // and between those already there.
  for (std::size_t start : {9u, 0u, 12u, 3u, 6u}) {
    ASSERT_TRUE(protect_span(bench, start, start + 2, kScan).has_value());
    EXPECT_TRUE(sorted_by_start(bench));
  }
  EXPECT_EQ(bench.protections.size(), 5u);
}

TEST(ProtectionBatch, EndsAsSingleCallsWouldHaveLeftTheDocument) {
  const std::string text = "Anna Berg, anna, Jo\u0308rg J\u00F6rg Berg Anna";
  // Starts with the last span of the text to force insertion out of order. {2, 6} cuts into two
  // protections, {30, 34} comes twice and {3, 3} is empty, so both paths also meet refusals.
  const std::vector<std::pair<std::size_t, std::size_t>> places = {
      {35, 39}, {0, 4}, {5, 9}, {2, 6}, {11, 15}, {17, 23}, {24, 29}, {30, 34}, {30, 34}, {3, 3}};
  auto one_by_one = testing::bench_with_text(text);
  auto batched = testing::bench_with_text(text);
  std::vector<std::optional<std::string>> single, batch;
  for (const auto& [s, e] : places) single.push_back(protect_span(one_by_one, s, e, kScan));
  {
    ProtectionBatch b(batched);
    for (const auto& [s, e] : places) {
      batch.push_back(b.protect_span(s, e, kScan));
      // True even after a refusal: those spans lie on protections made by earlier calls, as 2 to 6
      // does on Anna and Berg.
      EXPECT_EQ(b.overlaps(s, e), true);
    }
  }
  // Compared after the batch has been destroyed, so nothing here shows what the document holds
  // while a batch is still alive.
  EXPECT_EQ(single, batch);
  EXPECT_EQ(batched.protections, one_by_one.protections);
  EXPECT_EQ(batched.tokens.size(), one_by_one.tokens.size());
  EXPECT_TRUE(sorted_by_start(batched));
}

TEST(ProtectionBatch, NeverMintsATokenTheTableHolds) {
  // Another value's entry already holds the tag "Berg" would get: the batch's
  // own index of token texts must know it, and of the tokens it mints itself.
  auto bench = testing::bench_with_text("Anna Berg Ole");
  const std::string taken = mint_token(bench.naming, Kind::Person, "Berg", bench.tokens);
  insert_token(bench.tokens, taken, TokenEntry{.value = "Lund", .kind = Kind::Person});
  std::vector<std::string> minted;
  {
    ProtectionBatch b(bench);
    const std::vector<std::pair<std::size_t, std::size_t>> places = {{0, 4}, {5, 9}, {10, 13}};
    for (const auto& [s, e] : places) {
      auto token = b.protect_span(s, e, kScan);
      ASSERT_TRUE(token.has_value());
      minted.push_back(*token);
    }
  }
  // The planted entry plus one for each of the three names; reusing a token would leave fewer.
  EXPECT_EQ(bench.tokens.size(), 4u);
  EXPECT_EQ(bench.tokens.at(taken).value, "Lund");
  const char* values[] = {"Anna", "Berg", "Ole"};
  for (std::size_t i = 0; i < minted.size(); ++i) {
    SCOPED_TRACE(values[i]);
    EXPECT_NE(minted[i], taken);
    EXPECT_EQ(bench.tokens.at(minted[i]).value, values[i]);
  }
}

TEST(OverlapsProtection, TouchingIsNoOverlap) {
  auto bench = testing::bench_with_text("0123456789");
  ASSERT_TRUE(protect_span(bench, 2, 4, kScan));
  ASSERT_TRUE(protect_span(bench, 6, 8, kScan));
  struct Case {
    std::size_t start, end;
    bool overlaps;
  };
  // Protections stand at 2 to 4 and 6 to 8. An empty span counts as overlapping when it lies
  // strictly inside one, as 3 does, but not on its edge, as 4 does.
  const Case cases[] = {{0, 2, false}, {4, 6, false}, {3, 5, true}, {5, 7, true},
                        {3, 3, true},  {4, 4, false}, {0, 10, true}, {8, 10, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + ".." + std::to_string(c.end));
    EXPECT_EQ(overlaps_protection(bench.protections, c.start, c.end), c.overlaps);
  }
}

}  // namespace
}  // namespace quillet
