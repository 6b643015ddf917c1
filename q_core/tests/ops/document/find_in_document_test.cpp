/*
 * Checks the search that finds a word or phrase in an open document and reports, for each
 * whole-word hit, whether a protection, a waiting finding or nothing covers it. Two tests build a
 * bench by hand and search it directly. The last goes through the store, where the session number
 * has to be resolved first.
 */
#include "ops/document/find_in_document.h"

#include "ops/document/open_documents.h"
#include "support/bench_builder.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

using testing::bench_with_text;
using testing::protect_text;

BenchFinding finding(std::size_t start, std::size_t end, MarkState state, Kind kind = Kind::Person) {
  BenchFinding f;
  f.start = start;
  f.end = end;
  f.state = state;
  f.kind = kind;
  return f;
}

TEST(FindInDocument, TellsForEachPlaceWhatCoversIt) {
  //                       0        9     16    23 25 28 33       38   42
  Bench bench = bench_with_text("Anna Berg met Lisa Nord, Tom Wolf and Berg.", "Is Berg paid?");
  const std::string full_name = protect_text(bench, 0, 9, Kind::Person);  // "Anna Berg"
  // Starts two units into "Lisa" (14 to 18), so that word is only partly covered, while "Nord" (19
  // to 23) lies wholly inside.
  const std::string inside_lisa = protect_text(bench, 16, 23, Kind::Custom);  // "sa Nord"
  const std::string inside_tom = protect_text(bench, 26, 33, Kind::Company);  // "om Wolf"
  // Index 1 is the place 16 to 23 and index 2 the place 26 to 33; the kinds expected below depend
  // on this order.
  bench.protections[1].kind = Kind::Custom;
  bench.protections[2].kind = Kind::Company;
  // The second finding spans all of "Tom", yet its state is not Suggested, so "tom" must come back
  // Clear and not Waiting.
  bench.findings = {finding(14, 23, MarkState::Suggested),        // "Lisa Nord"
                    finding(25, 33, MarkState::Protected)};       // "Tom Wolf", answered
  struct Case {
    const char* name;
    std::string text;
    std::vector<FoundPlace> places;
  };
  const Case cases[] = {
      {"a lower-case family name inside a protected full name, and in the clear", "berg",
       {{{5, 9}, FoundState::Protected, full_name, Span{0, 9}, Kind::Person},
        {{38, 42}, FoundState::Clear, std::nullopt, std::nullopt, Kind::Custom}}},
      {"white space around the text is trimmed", " \tBERG\n",
       {{{5, 9}, FoundState::Protected, full_name, Span{0, 9}, Kind::Person},
        {{38, 42}, FoundState::Clear, std::nullopt, std::nullopt, Kind::Custom}}},
      {"a whole phrase", "anna berg", {{{0, 9}, FoundState::Protected, full_name, Span{0, 9}, Kind::Person}}},
      {"a protection beginning inside the word leaves it to the waiting finding", "lisa",
       {{{14, 18}, FoundState::Waiting, std::nullopt, Span{14, 23}, Kind::Person}}},
      {"a protection wins over a waiting finding", "nord",
       {{{19, 23}, FoundState::Protected, inside_lisa, Span{16, 23}, Kind::Custom}}},
      {"only partly protected, and an answered finding never waits", "tom",
       {{{25, 28}, FoundState::Clear, std::nullopt, std::nullopt, Kind::Custom}}},
      {"a word wholly inside a protection", "Wolf",
       {{{29, 33}, FoundState::Protected, inside_tom, Span{26, 33}, Kind::Company}}},
      {"blank text", " \n ", {}},
      {"empty text", "", {}},
      {"the request is not searched", "paid", {}},
      {"not a whole word", "ber", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto found = find_in_bench(bench, c.text);
    // A fatal failure here returns from the whole test, so the cases after it do not run.
    ASSERT_TRUE(found.has_value()) << found.error().describe();
    EXPECT_EQ(*found, c.places);
  }
}

TEST(FindInDocument, CountsPlacesInUtf16Units) {
  // The emoji takes 4 bytes but 2 UTF-16 units, and "ë" 2 bytes but 1 unit, so "Berg" starts at
  // unit 2 + 1 + 3 + 1 = 7, where a byte count would give 10.
  Bench bench = bench_with_text("\xF0\x9F\x93\x84 Zo\xC3\xAB Berg");  // a page emoji, then "Zoë Berg"
  const std::string token = protect_text(bench, "Zo\xC3\xAB Berg");
  const auto found = find_in_bench(bench, "berg");
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(*found, (std::vector<FoundPlace>{
                        {{7, 11}, FoundState::Protected, token, Span{3, 11}, Kind::Person}}));
}

TEST(FindInDocument, AnUnknownDocumentIsInvalidEvenForBlankText) {
  testing::TestStore t;
  const auto n = open_session(t.slot, std::nullopt, "en");
  const auto revision = store_revision(t.slot);
  // Blank text on a known session gives an empty list, so these errors show that the session is
  // checked before blank text is answered.
  EXPECT_EQ(find_in_document(t.slot, n + 1, "  ").error(), invalid_session());
  EXPECT_EQ(find_in_document(t.slot, n + 1, "Anna").error(), invalid_session());
  EXPECT_EQ(find_in_document(t.slot, n, "  "), (std::vector<FoundPlace>{}));
  EXPECT_EQ(store_revision(t.slot), revision);
}

}  // namespace
}  // namespace quillet
