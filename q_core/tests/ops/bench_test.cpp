/*
 * Checks a freshly opened Bench, the text it combines with its request, and the counts that
 * document_report_lines draws from its text and findings. Apart from the one given by open_bench,
 * each Bench is filled by hand, with no store or vault.
 */
#include "ops/bench.h"

#include "ops/document/document_report_lines.h"

#include "support/scripted_random.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

TEST(Bench, OpensWithARandomNamespaceAndAnEmptyTable) {
  // The two scripted bytes give the namespace: 0x00 and 0x7F become 007F, with the leading zeros
  // kept.
  testing::ScriptedRandom random({std::byte{0x00}, std::byte{0x7F}});
  const Bench bench = open_bench(3, random);
  EXPECT_EQ(bench.number, 3u);
  EXPECT_EQ(bench.naming.name_space, "007F");
  EXPECT_FALSE(bench.naming.value_key.has_value());
  EXPECT_TRUE(bench.tokens.empty());
  EXPECT_EQ(bench.pages, 1u);
  EXPECT_EQ(bench.readable_percent, 100u);
  EXPECT_EQ(bench.kept_at.kind, KeptKind::NotKept);
}

TEST(Bench, CombinesTextAndTypedRequest) {
  struct Case {
    const char* name;
    std::string text;
    std::string request;
    std::string combined;
    std::size_t request_offset;
  };
  // In the third case the request starts at 25: 7 for the text, 2 line feeds, 15 for the heading
  // and 1 for its line feed. A white-space request adds nothing after a text but is kept when it
  // stands alone.
  const Case cases[] = {
      {"text only", "Vertrag", "", "Vertrag", 7},
      {"white-space request", "Vertrag", " \n\u3000", "Vertrag", 7},
      {"text and request", "Vertrag", " Wer? ", "Vertrag\n\n--- Request ---\n Wer? ", 25},
      {"request alone, untrimmed", "", " Wer? ", " Wer? ", 0},
      {"blank request alone", "", "  ", "  ", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bench bench;
    bench.text = c.text;
    bench.request = c.request;
    EXPECT_EQ(combined_text(bench), c.combined);
    EXPECT_EQ(request_offset_in_combined_text(bench), c.request_offset);
  }
}

TEST(DocumentReportLines, CountsWordsCharactersAndFindingsByState) {
  Bench bench;
  bench.name = "a.txt";
  // The literal is split because the hex escape would otherwise take the following e as another
  // digit. Bytes 2 to 9 are the first word, whose ß takes two.
  bench.text = "  Stra\xC3\x9F" "e\u00A0 12\n\n\xF0\x9F\x98\x80 ";
  bench.protections = {{"t", 2, 9}};
  bench.findings = {{.state = MarkState::Protected, .kind = Kind::Address},
                    {.state = MarkState::Suggested, .kind = Kind::TaxId},
                    {.state = MarkState::Suggested, .kind = Kind::TaxId}};
  const DocumentFacts facts = document_report_lines(bench);
  EXPECT_EQ(facts.words, 3u);        // no-break space and line feeds separate words
  EXPECT_EQ(facts.characters, 16u);  // scalar values, not bytes
  EXPECT_EQ(facts.tokens, 1u);
  EXPECT_EQ(facts.protected_findings, (KindCounts{{"Address", 1}}));
  EXPECT_EQ(facts.waiting_findings, (KindCounts{{"TaxId", 2}}));
}

}  // namespace
}  // namespace quillet
