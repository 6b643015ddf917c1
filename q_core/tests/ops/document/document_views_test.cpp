/*
 * Checks the two texts made from a bench: the view, which is the document with its marks, and the
 * safe request, which is the question with tokens in place of protected values. Benches store byte
 * offsets, while marks are given in units, so the view has to convert each span and refuses one
 * that splits a character. The safe request never refuses; where a place cannot stand as its
 * token, it leaves text out instead.
 */
#include "ops/document/document_views.h"

#include "ops/document/open_documents.h"
#include "ops/document/protections.h"
#include "support/bench_builder.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

const ProtectAs kByScan{Kind::Person, Scope::Conversation, Source::LanguagePack, "de:name", 1, false};

// The state stays as constructed, which the view shows as Suggested.
BenchFinding waiting(std::size_t start, std::size_t end, Kind kind = Kind::Person) {
  BenchFinding f;
  f.rule = "name-shape";
  f.start = start;
  f.end = end;
  f.kind = kind;
  f.source = Source::LanguagePack;
  return f;
}

TEST(DocumentView, PlainDocumentHasNoMarks) {
  auto bench = testing::bench_with_text("Nur Text.");
  bench.name = "brief.pdf";
  bench.kind = DocumentKind::Pdf;
  bench.pages = 2;
  const auto view = build_document_view(bench);
  ASSERT_TRUE(view.has_value());
  EXPECT_EQ(*view, (DocumentView{"Nur Text.", {}, "brief.pdf", DocumentKind::Pdf, 2}));
}

TEST(DocumentView, MarksProtectionsThenUncoveredWaitingFindingsInUnits) {
  // "😀 Anna und Anna Berg": the emoji counts two units, four bytes.
  auto bench = testing::bench_with_text("\xF0\x9F\x98\x80 Anna und Anna Berg");
  // The second Anna starts at byte 14: four for the emoji, then a space, "Anna", a space, "und"
  // and a space.
  const auto token = protect_span(bench, 14, 18, kByScan);
  ASSERT_TRUE(token.has_value());
  bench.findings = {waiting(5, 9),     // the first Anna: still waiting
                    waiting(14, 23),   // "Anna Berg": covered by the later protection
                    waiting(14, 18, Kind::Company)};  // same start as the protection
  bench.findings[2].state = MarkState::Protected;     // protected findings make no mark
  bench.findings.push_back(waiting(14, 14));          // same start, not covered: after the protection
  bench.runs = {{0, 9, 1, 1}, {10, 23, 2, 3}};
  const auto view = build_document_view(bench);
  ASSERT_TRUE(view.has_value());
  ASSERT_EQ(view->marks.size(), 3u);
  // Behind the emoji a unit position is two less than the byte position, so 5 to 9 becomes 3 to 7,
  // and 14 to 18 becomes 12 to 16. The place comes from the run that holds the start byte: 5 lies
  // in the first run, 14 in the second.
  EXPECT_EQ(view->marks[0], (Mark{{3, 7}, MarkState::Suggested, std::nullopt, Kind::Person,
                                  Source::LanguagePack, false, "name-shape", Place{1, 1}}));
  EXPECT_EQ(view->marks[1], (Mark{{12, 16}, MarkState::Protected, token, Kind::Person,
                                  Source::LanguagePack, false, "de:name", Place{2, 3}}));
  EXPECT_EQ(view->marks[2].span, (Span{12, 12}));
  EXPECT_EQ(view->marks[2].state, MarkState::Suggested);
}

TEST(PlaceOf, FirstRunHoldingTheByte) {
  // Runs include their start and exclude their end. Bytes 5 and 6 fall into the gap between two
  // runs and have no place, while 12 ends the second run and belongs to the third.
  const std::vector<TextRun> runs = {{0, 5, 1, 1}, {7, 12, 1, 2}, {12, 20, 2, 1}};
  struct Case {
    std::size_t start;
    std::optional<Place> place;
  };
  const Case cases[] = {{0, Place{1, 1}}, {4, Place{1, 1}}, {5, std::nullopt}, {6, std::nullopt},
                        {7, Place{1, 2}}, {12, Place{2, 1}}, {20, std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    EXPECT_EQ(place_of(runs, c.start), c.place);
  }
  EXPECT_EQ(place_of({}, 0), std::nullopt);
}

TEST(DocumentView, ABrokenOffsetIsABadSpan) {
  auto bench = testing::bench_with_text("M\u00FCller");
  bench.protections.push_back({"__Q_AB12_PERSON_1A2B__", 0, 2});  // ends inside "ü"
  // One broken offset fails the whole view, and the error names the byte.
  EXPECT_EQ(build_document_view(bench).error(), bad_span("byte offset 2 falls inside a character"));
}

TEST(DocumentView, ReadInALockedStepOfItsOwn) {
  testing::TestStore t;
  EXPECT_EQ(document_view(t.slot, 1).error(), invalid_session());
  const auto n = open_session(t.slot, std::nullopt, "de");
  EXPECT_EQ(document_view(t.slot, n)->text, "");
}

TEST(SafeRequestText, EveryProtectedPlaceStandsAsItsToken) {
  const std::string a = "__Q_AB12_PERSON_AAAA__";
  const std::string b = "__Q_AB12_PERSON_BBBB__";
  struct Case {
    const char* name;
    std::string request;
    std::vector<Protection> places;
    std::string sent;
  };
  // The places are taken by start, whatever their order in the list. In the overlapping row the
  // first token covers 0 to 9, the second place then hides up to 14 without writing its own token,
  // and " hier" follows. When an end falls inside a character the token still stands but the rest
  // is dropped; when it lies past the request, not even the token is written.
  const Case cases[] = {
      {"no places", "Wer ist Anna?", {}, "Wer ist Anna?"},
      {"the last word", "Frag Anna", {{a, 5, 9}}, "Frag " + a},
      {"out of order", "Anna und Berg", {{b, 9, 13}, {a, 0, 4}}, a + " und " + b},
      {"empty and reversed places are nothing", "Anna", {{a, 2, 2}, {b, 3, 1}}, "Anna"},
      {"a place ending inside a character leaves the rest out", "M\u00FCller ok", {{a, 0, 2}}, a},
      // Both these places would leave bytes of a protected value in clear
      // if the place that cannot stand as its token were merely skipped.
      {"overlapping places hide every byte of both", "Anna Berg lebt hier", {{a, 0, 9}, {b, 5, 14}},
       a + " hier"},
      {"a place past the request hides the rest", "Frag Anna", {{a, 5, 40}}, "Frag "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bench bench;
    bench.request = c.request;
    bench.request_protections = c.places;
    EXPECT_EQ(safe_request_text(bench), c.sent);
  }
}

}  // namespace
}  // namespace quillet
