// The records of an open document on the wire, byte for byte, the arguments
// the UI sends, and the views behind them: offsets in UTF-16 units, marks in
// their order, and a failed conversion failing the view.
#include "records/all_records.h"

#include "wire_test_support.h"
#include "ops/document/import.h"
#include "ops/document/open_documents.h"
#include "support/bench_builder.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace quillet {
namespace {

using Write = std::function<void(WireSerializer&)>;

// One expected encoding. The hex is a std::string because some cases are put together from the
// bytes of a mark.
struct Golden {
  const char* name;
  Write write;
  std::string hex;
};

void expect_golden(const Golden& c) {
  SCOPED_TRACE(c.name);
  WireSerializer out;
  c.write(out);
  EXPECT_EQ(hex_text(out.bytes()), c.hex);
}

// On the wire this takes 41 bytes: span 8, state 4, token 1 + 5, kind 4, source 4, flag 1, reason
// 5, place 1 + 8. Protected is index 0, Email 2 and ByHand 3.
const Mark kProtectedMark{{3, 4}, MarkState::Protected, "T", Kind::Email, Source::ByHand, true, "r", Place{2, 1}};
// Without token and place the same record shrinks to 28 bytes. The ten zeros in the middle of its
// hex are one byte for the absent token, four each for Person and GeneralRule, both index 0, and
// one for the flag.
const Mark kSuggestedMark{{0, 1}, MarkState::Suggested, std::nullopt, Kind::Person, Source::GeneralRule,
                          false, "r", std::nullopt};
const std::string kProtectedMarkHex =
    "03 00 00 00 04 00 00 00 00 00 00 00 01 01 00 00 00 54 02 00 00 00 03 00 00 00 01 "
    "01 00 00 00 72 01 02 00 00 00 01 00 00 00";
const std::string kSuggestedMarkHex =
    "00 00 00 00 01 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 01 00 00 00 72 00";

// Each outcome opens with a four-byte tag, 0 to 4 in the order below, followed by just the fields
// of that alternative, unpadded. Snapped, for example, is tag 3, a count of 2 and two spans of 8
// bytes, 24 bytes in all.
TEST(WireDocumentRecords, WritesEveryProtectOutcome) {
  using namespace protect_outcome;
  // The outcome is captured by value, since the Write runs later, when the temporary passed in is
  // gone.
  const auto outcome = [](ProtectOutcome o) -> Write {
    return [o](WireSerializer& out) { encode_protect_outcome(out, o); };
  };
  const Golden cases[] = {
      {"applied", outcome(Applied{"T", 2}), "00 00 00 00 01 00 00 00 54 02 00 00 00"},
      {"alreadyProtected", outcome(AlreadyProtected{"T", Source::ByHand, "x"}),
       "01 00 00 00 01 00 00 00 54 03 00 00 00 01 00 00 00 78"},
      {"belongsToEntity", outcome(BelongsToEntity{"ab", "T"}),
       "02 00 00 00 02 00 00 00 61 62 01 00 00 00 54"},
      {"snapped with two spans", outcome(Snapped{{{1, 3}, {5, 9}}}),
       "03 00 00 00 02 00 00 00 01 00 00 00 03 00 00 00 05 00 00 00 09 00 00 00"},
      {"standsOnAToken", outcome(StandsOnAToken{"T"}), "04 00 00 00 01 00 00 00 54"},
  };
  for (const auto& c : cases) expect_golden(c);
}

// NothingToUndo has no fields and is the tag alone. Undone writes its tokens behind a count, then
// the number, then the created entity as an optional: 00 when there is none, 01 02 00 00 00 61 62
// for "ab".
TEST(WireDocumentRecords, WritesEveryUndoOutcome) {
  using namespace undo_outcome;
  const auto outcome = [](UndoOutcome o) -> Write {
    return [o](WireSerializer& out) { encode_undo_outcome(out, o); };
  };
  const Golden cases[] = {
      {"nothingToUndo", outcome(NothingToUndo{}), "00 00 00 00"},
      {"undone without createdEntity", outcome(Undone{{"T"}, 1, std::nullopt}),
       "01 00 00 00 01 00 00 00 01 00 00 00 54 01 00 00 00 00"},
      {"undone with createdEntity", outcome(Undone{{"T", "U"}, 3, "ab"}),
       "01 00 00 00 02 00 00 00 01 00 00 00 54 01 00 00 00 55 03 00 00 00 01 02 00 00 00 61 62"},
  };
  for (const auto& c : cases) expect_golden(c);
}

TEST(WireDocumentRecords, WritesMarksViewsFindingsAndPlaces) {
  const Golden cases[] = {
      {"protected mark", [](WireSerializer& out) { encode_mark(out, kProtectedMark); }, kProtectedMarkHex},
      {"suggested mark without token or place", [](WireSerializer& out) { encode_mark(out, kSuggestedMark); },
       kSuggestedMarkHex},
      {"document view",
       [](WireSerializer& out) {
         // The mark's hex is spliced in whole, right after the list count of 1, so a change to the
         // layout of a mark is made in its constant and not in each record that holds one.
         encode_document_view(out, DocumentView{"x", {kSuggestedMark}, "a", DocumentKind::Pdf, 2});
       },
       "01 00 00 00 78 01 00 00 00 " + kSuggestedMarkHex + " 01 00 00 00 61 02 00 00 00 02 00 00 00"},
      {"entered text", [](WireSerializer& out) { encode_entered_text(out, EnteredText{"x", 1, {kProtectedMark}}); },
       "01 00 00 00 78 01 00 00 00 01 00 00 00 " + kProtectedMarkHex},
      {"finding without place",
       [](WireSerializer& out) {
         // An empty list and a missing place look different: the list still takes four zero bytes
         // for its count, the place a single 00.
         encode_finding(out, Finding{7, {1, 4}, Kind::Iban, Source::LanguagePack, false, "x",
                                     MarkState::Suggested, {}, std::nullopt, 2});
       },
       "07 00 00 00 01 00 00 00 04 00 00 00 04 00 00 00 01 00 00 00 00 01 00 00 00 78 "
       "01 00 00 00 00 00 00 00 00 02 00 00 00"},
      {"answered finding with a claimant and a place",
       [](WireSerializer& out) {
         encode_finding(out, Finding{1, {0, 2}, Kind::Person, Source::Vault, true, "x", MarkState::Protected,
                                     {"ab"}, Place{1, 3}, 1});
       },
       "01 00 00 00 00 00 00 00 02 00 00 00 00 00 00 00 02 00 00 00 01 01 00 00 00 78 "
       "00 00 00 00 01 00 00 00 02 00 00 00 61 62 01 01 00 00 00 03 00 00 00 01 00 00 00"},
      {"found place inside a protection",
       [](WireSerializer& out) {
         // Token and enclosing span are two optionals, each with its own presence byte. The found
         // place 1 to 2 lies inside the protection 0 to 3; for the place in the clear, both shrink
         // to 00.
         encode_found_place(out, FoundPlace{{1, 2}, FoundState::Protected, "T", Span{0, 3}, Kind::Iban});
       },
       "01 00 00 00 02 00 00 00 00 00 00 00 01 01 00 00 00 54 01 00 00 00 00 03 00 00 00 04 00 00 00"},
      {"found place in the clear",
       [](WireSerializer& out) {
         encode_found_place(out, FoundPlace{{1, 2}, FoundState::Clear, std::nullopt, std::nullopt, Kind::Custom});
       },
       "01 00 00 00 02 00 00 00 02 00 00 00 00 00 12 00 00 00"},
  };
  for (const auto& c : cases) expect_golden(c);
}

TEST(WireDocumentRecords, WritesScanCountsExplanationsAndSelections) {
  const Golden cases[] = {
      {"scan report with a pack layer",
       [](WireSerializer& out) {
         encode_scan_report(out, ScanReport{2, 1, 5, {{Source::LanguagePack, "de", 2}}, VaultState::Unlocked});
       },
       "02 00 00 00 01 00 00 00 05 00 00 00 01 00 00 00 01 00 00 00 02 00 00 00 64 65 "
       "02 00 00 00 02 00 00 00"},
      {"rescan outcome", [](WireSerializer& out) { encode_rescan_outcome(out, RescanOutcome{1, 9}); },
       "01 00 00 00 09 00 00 00"},
      {"switch outcome", [](WireSerializer& out) { encode_switch_outcome(out, SwitchOutcome{2, 10}); },
       "02 00 00 00 0A 00 00 00"},
      {"explanation",
       [](WireSerializer& out) {
         // Behind the 64-bit number come 01 03 00 00 00 for the optional 3 and then five zeros:
         // one for the absent optional, four for the empty list. The reach is optional as well, so
         // Everywhere, index 1, is written as 01 01 00 00 00.
         encode_explanation(out, Explanation{"w", {"d"}, Kind::Iban, Scope::Profile, "a", true, "T",
                                             0x0102030405, 3, std::nullopt, {}, 2, TaughtReach::Everywhere});
       },
       "01 00 00 00 77 01 00 00 00 01 00 00 00 64 04 00 00 00 02 00 00 00 01 00 00 00 61 01 "
       "01 00 00 00 54 05 04 03 02 01 00 00 00 01 03 00 00 00 00 00 00 00 00 02 00 00 00 "
       "01 01 00 00 00"},
      {"selection on a protected word",
       [](WireSerializer& out) {
         encode_selection_view(out, SelectionView{false, Kind::Person, 2, {"T"}, Source::Vault, "r", {"h"}, {},
                                                  {4, 8}, Span{0, 3}, true});
       },
       "00 00 00 00 00 02 00 00 00 01 00 00 00 01 00 00 00 54 01 02 00 00 00 01 00 00 00 72 "
       "01 00 00 00 01 00 00 00 68 00 00 00 00 04 00 00 00 08 00 00 00 01 00 00 00 00 03 00 00 00 01"},
      {"line selection", [](WireSerializer& out) { encode_line_selection(out, LineSelection{4, 2, 1}); },
       "04 00 00 00 02 00 00 00 01 00 00 00"},
  };
  for (const auto& c : cases) expect_golden(c);
}

TEST(WireDocumentRecords, WritesTokensRevealsAndNameCandidates) {
  // A RevealState with nothing set is six bytes: two absent optionals and a 32-bit zero. In the
  // revealed value, 5000 is 0x1388 and goes out as 88 13 00 00.
  const Golden cases[] = {
      {"token row",
       [](WireSerializer& out) {
         encode_token_row(out, TokenRow{"T", Kind::Person, Scope::Once, Source::Vault, false, "r"});
       },
       "01 00 00 00 54 00 00 00 00 00 00 00 00 02 00 00 00 00 01 00 00 00 72"},
      {"revealed value",
       [](WireSerializer& out) { encode_revealed_value(out, RevealedValue{"T", "v", {"w"}, 5000}); },
       "01 00 00 00 54 01 00 00 00 76 01 00 00 00 01 00 00 00 77 88 13 00 00"},
      {"revealed token", [](WireSerializer& out) { encode_revealed_token(out, RevealedToken{"T", 250}); },
       "01 00 00 00 54 FA 00 00 00"},
      {"nothing revealed", [](WireSerializer& out) { encode_reveal_state(out, RevealState{}); },
       "00 00 00 00 00 00"},
      {"a vault value revealed",
       [](WireSerializer& out) { encode_reveal_state(out, RevealState{3, 1, 4294967295u}); },
       "01 03 00 00 00 01 01 00 00 00 FF FF FF FF"},
      {"name candidate",
       [](WireSerializer& out) { encode_name_candidate(out, NameCandidate{"Berg", true, 2, 1, {"Berg, Anna"}, "r"}); },
       "04 00 00 00 42 65 72 67 01 02 00 00 00 01 00 00 00 01 00 00 00 0A 00 00 00 "
       "42 65 72 67 2C 20 41 6E 6E 61 01 00 00 00 72"},
  };
  for (const auto& c : cases) expect_golden(c);
}

// "Hallo" ends at 5 and "Welt" begins at 8, so the span 5 to 8 holds just the three spaces. Such a
// selection gets a view, not an error: blank is set, the kind is Custom (0x12), and the lists and
// optionals are empty.
TEST(WireDocumentRecords, WritesTheBlankViewOfASelectionOfSpaces) {
  testing::TestStore t;
  const auto n = open_session(t.slot, std::nullopt, "en");
  ASSERT_TRUE(import_text(t.slot, n, "Hallo   Welt").has_value());
  const auto view = inspect_selection(t.slot, n, Span{5, 8});
  ASSERT_TRUE(view.has_value()) << view.error().describe();
  WireSerializer out;
  encode_selection_view(out, *view);
  // The span as given, no word before, not on a token.
  EXPECT_EQ(hex_text(out.bytes()),
            "01 12 00 00 00 00 00 00 00 "  // blank, custom, places
            "00 00 00 00 00 00 00 00 00 "  // protectedAs, source, reason
            "00 00 00 00 00 00 00 00 "     // holders, snapsTo
            "05 00 00 00 08 00 00 00 00 00");
}

// ---- Arguments -------------------------------------------------------------

TEST(WireDocumentArguments, ReadsWhatTheWritersWrite) {
  // A round trip alone would not notice writer and reader shifting together; the index values
  // themselves are held by the golden bytes.
  for (Kind kind : kAllKinds) {
    WireSerializer out;
    encode_kind(out, kind);
    WireDeserializer in(out.bytes(), out.bytes().size());
    EXPECT_EQ(decode_kind(in), kind);
    EXPECT_TRUE(in.end().has_value());
  }
  // Unlike the kinds, the scopes and the answers are listed by hand, so a value added to either
  // enum has to be added here too.
  for (Scope scope : {Scope::Once, Scope::Conversation, Scope::Profile, Scope::Always}) {
    WireSerializer out;
    encode_scope(out, scope);
    WireDeserializer in(out.bytes(), out.bytes().size());
    EXPECT_EQ(decode_scope(in), scope);
    EXPECT_TRUE(in.end().has_value());
  }
  for (FindingAnswer answer : {FindingAnswer::Protect, FindingAnswer::ProtectAndKeep,
                               FindingAnswer::NotSensitive, FindingAnswer::KeepWaiting}) {
    WireSerializer out;
    encode_finding_answer(out, answer);
    WireDeserializer in(out.bytes(), out.bytes().size());
    EXPECT_EQ(decode_finding_answer(in), answer);
    EXPECT_TRUE(in.end().has_value());
  }
  WireSerializer out;
  encode_span(out, Span{7, 4294967295u});
  EXPECT_EQ(hex_text(out.bytes()), "07 00 00 00 FF FF FF FF");
  WireDeserializer in(out.bytes(), out.bytes().size());
  // Reversed or past any text: the operation judges it, not the reader.
  EXPECT_EQ(decode_span(in), (Span{7, 4294967295u}));
  EXPECT_TRUE(in.end().has_value());
}

TEST(WireDocumentArguments, RefusesMalformedArguments) {
  using Read = std::function<void(WireDeserializer&)>;
  struct Case {
    const char* name;
    Read read;
    const char* hex;
    WireFault fault;
    const char* message;  // empty: not checked
  };
  const Read kind = [](WireDeserializer& in) { (void)decode_kind(in); };
  const Read scope = [](WireDeserializer& in) { (void)decode_scope(in); };
  const Read answer = [](WireDeserializer& in) { (void)decode_finding_answer(in); };
  const Read span = [](WireDeserializer& in) { (void)decode_span(in); };
  // The span without its end has a full start and two of the four end bytes, so it runs out of
  // data. The one with a byte more is read completely and fails only in end().
  const Case cases[] = {
      {"Kind 19", kind, "13 00 00 00", WireFault::enum_out_of_range, "Kind has no value with index 19"},
      {"Scope -1", scope, "FF FF FF FF", WireFault::enum_out_of_range, "Scope has no value with index -1"},
      {"FindingAnswer 4", answer, "04 00 00 00", WireFault::enum_out_of_range,
       "FindingAnswer has no value with index 4"},
      {"Kind cut short", kind, "01 00 00", WireFault::bytes_missing, ""},
      {"Span without its end", span, "01 00 00 00 02 00", WireFault::bytes_missing, ""},
      {"Span and a byte more", span, "01 00 00 00 02 00 00 00 00", WireFault::end_mismatch, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto bytes = hex_bytes(c.hex);
    WireDeserializer in(bytes, bytes.size());
    c.read(in);
    const auto end = in.end();
    ASSERT_FALSE(end.has_value());
    EXPECT_EQ(end.error().fault, c.fault);
    if (*c.message) {
      EXPECT_EQ(end.error().message, c.message);
    }
  }
}

// ---- The views behind the records ------------------------------------------

BenchFinding waiting_finding(std::size_t start, std::size_t end, std::uint32_t number) {
  // Offsets are bytes into the bench text; the views turn them into UTF-16 units. No answer is
  // set, and the views show such a finding as Suggested.
  return BenchFinding{.rule = "name-shape", .start = start, .end = end, .number = number};
}

// é takes 2 bytes and the emoji 4, so x is at bytes 6 to 7. In UTF-16 é is one unit and the emoji
// a surrogate pair, so the same x is at 3 to 4.
TEST(DocumentViewOnTheWire, CountsOffsetsInUtf16Units) {
  Bench bench = testing::bench_with_text("\u00E9\U0001F600x");
  testing::protect_text(bench, 6, 7);
  const auto view = build_document_view(bench);
  ASSERT_TRUE(view.has_value()) << view.error().describe();
  ASSERT_EQ(view->marks.size(), 1u);
  WireSerializer out;
  encode_span(out, view->marks[0].span);
  EXPECT_EQ(hex_text(out.bytes()), "03 00 00 00 04 00 00 00");
}

TEST(DocumentViewOnTheWire, FailsWithBadSpanWhenAnOffsetFallsInsideACharacter) {
  struct Case {
    const char* name;
    std::size_t start;
    std::size_t end;
    bool as_finding;
    const char* reason;
  };
  // The text is 7 bytes long: é fills bytes 0 and 1, the emoji 2 to 5, and x is byte 6. Offsets 1,
  // 4 and 5 therefore point into a character, and 8 lies behind the end.
  const Case cases[] = {
      {"protection starting inside é", 1, 7, false, "byte offset 1 falls inside a character"},
      {"protection ending inside the emoji", 2, 4, false, "byte offset 4 falls inside a character"},
      {"waiting finding ending inside the emoji", 0, 5, true, "byte offset 5 falls inside a character"},
      {"protection past the end", 6, 8, false, "byte offset 8 is past the end"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bench bench = testing::bench_with_text("\u00E9\U0001F600x");
    if (c.as_finding) bench.findings.push_back(waiting_finding(c.start, c.end, 1));
    else bench.protections.push_back(Protection{.token = "T", .start = c.start, .end = c.end});
    const auto view = build_document_view(bench);
    ASSERT_FALSE(view.has_value());
    // One bad offset fails the whole view instead of dropping that mark, and the error names the
    // offset in bytes, not in UTF-16 units.
    EXPECT_EQ(view.error(), bad_span(c.reason));
  }
}

// Marks are ordered by start; a protection goes ahead of a suggestion only where both start at the
// same offset. So 0 to 4 comes first although it is a suggestion, then the protection 5 to 9, then
// the empty finding 5 to 5. The finding 6 to 9 overlaps the protection and is left out, while the
// empty one covers no character and stays.
TEST(DocumentViewOnTheWire, ListsProtectionsFirstAndLeavesOverlappedSuggestionsToTheFindings) {
  testing::TestStore t;
  const auto n = open_session(t.slot, std::nullopt, "en");
  // The bench is filled directly, without a scan, so the findings are exactly these three. They
  // are given out of order, 5 before 0, which the view has to sort.
  t.step([&](Store& s) {
    Bench& bench = s.open_documents.at(n);
    bench.text = "Anna Berg";
    testing::protect_text(bench, 5, 9);
    bench.findings = {waiting_finding(5, 5, 1), waiting_finding(0, 4, 2), waiting_finding(6, 9, 3)};
  });
  const auto view = document_view(t.slot, n);
  ASSERT_TRUE(view.has_value()) << view.error().describe();
  ASSERT_EQ(view->marks.size(), 3u);
  EXPECT_EQ(view->marks[0].span, (Span{0, 4}));
  EXPECT_EQ(view->marks[0].state, MarkState::Suggested);
  // The same start: the protection before the suggestion.
  EXPECT_EQ(view->marks[1].span, (Span{5, 9}));
  EXPECT_EQ(view->marks[1].state, MarkState::Protected);
  EXPECT_EQ(view->marks[2].span, (Span{5, 5}));
  EXPECT_EQ(view->marks[2].state, MarkState::Suggested);

  // The suggestion inside the protection is no mark, yet still a finding.
  const auto findings = list_findings(t.slot, n);
  ASSERT_TRUE(findings.has_value());
  ASSERT_EQ(findings->size(), 3u);
  EXPECT_EQ((*findings)[2].span, (Span{6, 9}));
  EXPECT_EQ((*findings)[2].state, MarkState::Suggested);
}

// A long text full of characters of every width and thousands of marks: each
// offset is converted from a nearby checkpoint, never by walking from the
// start, or this view would take hours.
TEST(DocumentViewOnTheWire, ConvertsTheMarksOfALargeTextInOnePass) {
  // The offsets below rely on this layout: "Anna" is at bytes 13 to 17 and units 9 to 13, "Berg"
  // at bytes 18 to 22 and units 14 to 18. ü and ß save one unit each and the emoji two, hence 20
  // units for 24 bytes.
  constexpr std::string_view kPattern = "Gr\u00FC\u00DFe \U0001F600 Anna Berg, ";  // 24 bytes, 20 units
  static_assert(kPattern.size() == 24);
  constexpr std::size_t kRepeats = (4u << 20) / kPattern.size();
  std::string text;
  text.reserve(kRepeats * kPattern.size());
  for (std::size_t i = 0; i < kRepeats; ++i) text += kPattern;
  // The text moves into the bench, so from here on it has to be read through bench.text, as the
  // last check does.
  Bench bench = testing::bench_with_text(std::move(text));
  std::uint32_t number = 0;
  // Every eighth repeat gets one protection and one finding. 4 MiB hold 174762 whole repeats,
  // which makes 21846 of each, or 43692 marks, enough for the 40000 asked for below.
  for (std::size_t r = 0; r < kRepeats; r += 8) {
    const std::size_t at = r * kPattern.size();
    bench.protections.push_back(Protection{.token = "T", .start = at + 13, .end = at + 17});
    // The finding starts one byte behind the end of the protection, 18 against 17, so none is
    // dropped as overlapping and the view holds two marks for each repeat chosen.
    bench.findings.push_back(waiting_finding(at + 18, at + 22, ++number));
  }
  const auto view = build_document_view(bench);
  ASSERT_TRUE(view.has_value()) << view.error().describe();
  ASSERT_EQ(view->marks.size(), 2 * bench.protections.size());
  ASSERT_GT(view->marks.size(), 40000u);
  // Integer division rounds down to the last multiple of 8 that the loop reached: 174761 / 8 * 8
  // is 174760. At 20 units a repeat it starts at unit 3495200, and its "Anna" at 3495209.
  const std::size_t last_repeat = (kRepeats - 1) / 8 * 8;
  EXPECT_EQ(view->marks[view->marks.size() - 2].span,
            (Span{static_cast<std::uint32_t>(last_repeat * 20 + 9), static_cast<std::uint32_t>(last_repeat * 20 + 13)}));
  EXPECT_EQ(view->marks.back().span,
            (Span{static_cast<std::uint32_t>(last_repeat * 20 + 14), static_cast<std::uint32_t>(last_repeat * 20 + 18)}));
  WireSerializer out;
  encode_document_view(out, *view);
  // The record holds the whole text as well as the marks, so it must come out longer than the text
  // alone.
  EXPECT_GT(out.bytes().size(), bench.text.size());
}

}  // namespace
}  // namespace quillet
