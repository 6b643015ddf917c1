/*
 * Checks how the spellings of known vault values are found in a text, and which rule, state and
 * kind a hit gets when one or more holders claim the same spelling. Two table-driven tests call
 * known_value_hits and compare byte spans and hit fields. A third builds random texts and demands
 * that SpellingPlaces, built once per text for a whole list of spellings, returns for each of them
 * what find_ignoring_case finds in a direct search.
 */
#include "scanner/known_value_hits.h"

#include "scan_test_support.h"
#include "scanner/spelling_places.h"
#include "text/word_search.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace quillet {
namespace {

using testing::HitSpan;
using testing::spans_of;
using testing::known;

TEST(KnownValueHits, ClaimantsDecideTheRule) {
  struct Case {
    const char* name;
    std::vector<KnownValue> values;
    std::string rule;
    MarkState state;
    Kind kind;
    std::vector<std::string> claimants;
  };
  const std::string conflict = "two identities in your vault claim this spelling \u2014 the app will not choose for you";
  // PERSON 2 listed with Suggest and again with the default policy ends as Suggested, though the
  // default alone gives Protected in the last case. Two different holders also end as Suggested,
  // even when both have the default policy.
  const Case cases[] = {
      {"two holders conflict, claimants sorted, first value's kind",
       {known("Berg", "PERSON 2", Kind::Person), known("Berg", "COMPANY 1", Kind::Company)},
       "vault:conflict", MarkState::Suggested, Kind::Person, {"COMPANY 1", "PERSON 2"}},
      {"same holder twice is one claimant",
       {known("Berg", "PERSON 2", Kind::Person, Policy::Suggest), known("Berg", "PERSON 2", Kind::Company)},
       "vault:PERSON 2", MarkState::Suggested, Kind::Person, {"PERSON 2"}},
      {"manual value in a conflict still conflicts",
       {known("Berg", "PERSON 2", Kind::Person, Policy::Manual), known("Berg", "CLIENT 3", Kind::Client)},
       "vault:conflict", MarkState::Suggested, Kind::Person, {"CLIENT 3", "PERSON 2"}},
      {"always protects", {known("Berg", "a word you protected", Kind::Custom)},
       "vault:a word you protected", MarkState::Protected, Kind::Custom, {"a word you protected"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto hits = known_value_hits("berg und Berg", c.values);
    // ASSERT leaves the whole test on a mismatch, so the field checks below run only on the two
    // expected hits.
    ASSERT_EQ(spans_of(hits), (std::vector<HitSpan>{{0, 4}, {9, 13}}));
    for (const auto& h : hits) {
      EXPECT_EQ(h.rule, c.rule);
      EXPECT_EQ(h.state, c.state);
      EXPECT_EQ(h.kind, c.kind);
      EXPECT_EQ(h.claimants, c.claimants);
      EXPECT_EQ(h.source, Source::Vault);
      EXPECT_TRUE(h.agreeing_rules.empty());
      EXPECT_EQ(h.explanation, c.rule == "vault:conflict" ? conflict : "your vault knows this value");
    }
  }
}

TEST(KnownValueHits, WhatIsFound) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<KnownValue> values;
    // Byte offsets into the original text, end not included. The name in "Herr Müller kam" starts
    // at 5; decomposed it takes 8 bytes and ends at 13, composed it takes 7 and ends at 12.
    std::vector<HitSpan> spans;
  };
  // A Manual value yields no hit by itself, yet it counts as a claimant in the test above. Hits
  // follow the order of the spellings, not of the text: Anna at 5 comes before Berg at 0.
  const Case cases[] = {
      {"single manual holder yields nothing", "Berg", {known("Berg", "P 1", Kind::Person, Policy::Manual)}, {}},
      {"case ignored, whole words only", "ANNA Annas anna", {known("Anna", "P 1", Kind::Person)}, {{0, 4}, {11, 15}}},
      {"empty text", "", {known("Anna", "P 1", Kind::Person)}, {}},
      // Stored composed, written decomposed: the hit covers the original bytes.
      {"composed value, decomposed text", "Herr Mu\u0308ller kam", {known("M\u00fcller", "P 1", Kind::Person)},
       {{5, 13}}},
      {"decomposed value, composed text", "Herr M\u00fcller kam", {known("Mu\u0308ller", "P 1", Kind::Person)},
       {{5, 12}}},
      {"offsets after a decomposed character", "Jose\u0301 und Anna", {known("anna", "P 1", Kind::Person)},
       {{11, 15}}},
      {"groups visited in byte order", "Berg Anna", {known("Berg", "P 1", Kind::Person), known("Anna", "P 2", Kind::Person)},
       {{5, 9}, {0, 4}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(spans_of(known_value_hits(c.text, c.values)), c.spans);
  }
}

// The places must be exactly what the full walk finds, whatever the text.
TEST(SpellingPlaces, AgreesWithTheFullWalkOnRandomTexts) {
  // Pieces are joined without a separator, so "anna" followed by "berg" makes the spelling
  // "annaberg", and a combining mark can land after any other piece.
  const std::vector<std::string> pieces = {
      "anna", "Anna", "ANNA", "berg", " ", "  ", "\n", "-", "-\n", "\u00ad", "\u2010", "x", "1", ".", ",",
      "\u00fc", "U\u0308", "\u0130", "i\u0307", "\u0648", "\u0628", "\u0645\u062d\u0645\u062f", "\u064e",
      "\u4e2d\u6587", "\u00df", "ss", "ab", "b b"};
  const std::vector<std::string> spellings = {
      "anna", "Anna Berg", "anna-berg", "berg", "ab", "b b", "\u00fc", "\u0130", "i\u0307x",
      "\u0645\u062d\u0645\u062f", "\u4e2d", "ss", "-anna", " anna", "a", "annaberg", "1x"};
  // The seed is fixed and the C++ standard defines the output of mt19937, so a failing round comes
  // back on every run.
  std::mt19937 rng(7);
  for (int round = 0; round < 400; ++round) {
    std::string text;
    const int n = 1 + static_cast<int>(rng() % 40);
    for (int i = 0; i < n; ++i) text += pieces[rng() % pieces.size()];
    const SpellingPlaces places(text, spellings);
    for (const auto& s : spellings) {
      SCOPED_TRACE(text + " | " + s);
      ASSERT_EQ(places.find(s), find_ignoring_case(text, s));
    }
  }
}

}  // namespace
}  // namespace quillet
