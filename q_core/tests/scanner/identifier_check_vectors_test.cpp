// Generated Spanish and French identifiers and their one-character
// mutations, with the verdicts of an independent validator; rows where the
// checks knowingly differ from it say why (scripts/make-scanner-vectors).
#include "scanner/fixture_rows_support.h"
#include "scanner/packs/es/spanish_checks.h"
#include "scanner/packs/fr/french_checks.h"

#include <gtest/gtest.h>

#include <map>

namespace quillet {
namespace {

TEST(IdentifierCheckVectors, AgreeWithIndependentValidator) {
  const std::map<std::string, PackDetectFn> detector_of = {
      {"es:dni", &es_identity_numbers},    {"es:nie", &es_identity_numbers},
      {"es:cif", &es_company_tax_numbers}, {"fr:nir", &fr_social_insurance_numbers},
      {"fr:siren", &fr_company_numbers},   {"fr:siret", &fr_company_numbers},
  };
  const auto rows = testing::read_fixture_rows("identifier_check_vectors.tsv");
  ASSERT_GT(rows.size(), 500u);
  for (const auto& row : rows) {
    ASSERT_GE(row.size(), 3u);
    const std::string& rule = row[0];
    const std::string& expected = row[1];
    const std::string& text = row[2];
    SCOPED_TRACE(rule + " " + expected + " \"" + text + "\"");
    ASSERT_TRUE(detector_of.contains(rule));
    std::vector<ScanHit> all;
    detector_of.at(rule)(split_words(text), all);
    std::vector<ScanHit> hits;
    for (ScanHit& hit : all) {
      if (hit.rule == rule) hits.push_back(std::move(hit));
    }
    if (expected == "none") {
      EXPECT_TRUE(hits.empty());
      continue;
    }
    ASSERT_EQ(expected, "hit");
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].start, 0u);
    EXPECT_EQ(hits[0].end, text.size());
  }
}

}  // namespace
}  // namespace quillet
