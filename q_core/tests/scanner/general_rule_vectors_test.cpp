// Generated identifiers and their one-character mutations, with the verdicts
// of an independent validator (scripts/make-scanner-vectors).
#include "scanner/fixture_rows_support.h"
#include "scanner/general_rules/general_rules.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

// Each row holds a rule name, the expected verdict and the text to scan, in that order; further
// columns are ignored.
TEST(GeneralRuleVectors, AgreeWithIndependentValidator) {
  const auto rows = testing::read_fixture_rows("general_rule_vectors.tsv");
  // Without this, an empty or truncated table would let the loop below pass with little or nothing
  // checked.
  ASSERT_GT(rows.size(), 500u);
  for (const auto& row : rows) {
    ASSERT_GE(row.size(), 3u);
    const std::string& rule = row[0];
    const std::string& expected = row[1];
    const std::string& text = row[2];
    SCOPED_TRACE(rule + " " + expected + " \"" + text + "\"");
    std::vector<ScanHit> hits;
    // Other rules may match the same text, so only hits of the row's own rule are judged.
    for (ScanHit& hit : scan_general_rules(text)) {
      if (hit.rule == rule) hits.push_back(std::move(hit));
    }
    if (expected == "none") {
      EXPECT_TRUE(hits.empty());
      continue;
    }
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].start, 0u);
    // The hit must cover the whole text, not just a part of it.
    EXPECT_EQ(hits[0].end, text.size());
    if (expected == "hit-check-ok") {
      EXPECT_NE(hits[0].explanation.view().find("check digit comes out"), std::string::npos);
    } else if (expected == "hit-check-wrong") {
      EXPECT_NE(hits[0].explanation.view().find("does not come out"), std::string::npos);
    } else {
      // Reached by any verdict not handled above, so a misspelt one in the table fails here.
      EXPECT_EQ(expected, "hit");
    }
  }
}

}  // namespace
}  // namespace quillet
