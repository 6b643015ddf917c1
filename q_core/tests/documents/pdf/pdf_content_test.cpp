#include "documents/pdf/pdf_content.h"

#include <gtest/gtest.h>

#include <chrono>

#include "documents/document_test_support.h"
#include "documents/pdf/pdf_test_support.h"
#include "documents/reading_frame.h"

namespace quillet::pdf {
namespace {

using namespace std::chrono_literals;
using Items = std::vector<PageLine>;

PageFonts with_mapped(std::string name, CodeMap map, bool two_byte) {
  PageFonts fonts;
  fonts.mapped[name] = FontMap{std::make_shared<const CodeMap>(std::move(map)), two_byte};
  return fonts;
}

Items run(std::string_view content, const PageFonts& fonts = {}, const PdfObjects& objects = {},
          const std::string& dictionary = "<<>>") {
  ManualClock clock;
  ReadBudget budget(clock, 1000);
  ResourceCache cache;
  ContentState state{objects, budget, cache, {}, {}, 0, 0};
  const auto done = run_content_stream(state, dictionary, content, fonts, 0);
  EXPECT_TRUE(done) << done.error().describe();
  return state.lines;
}

TEST(PdfContent, LinesFromOperators) {
  PageFonts one_byte_map = with_mapped("F1", {{0x42, "b"}}, false);
  PageFonts two_byte_map = with_mapped("F2", {{0x0102, "\u00e9"}}, true);
  PageFonts subset_map = with_mapped("F1", {{8, "o"}, {12, "n"}}, false);
  PageFonts latin1_name = with_mapped("F\u00e9", {{0x41, "Z"}}, false);
  PageFonts unmapped;
  unmapped.needs_map.insert("F3");
  // Every code half an em wide; codes 0x80 to 0x9F by the WinAnsi table.
  PageFonts measured;
  auto half_em = std::make_shared<GlyphWidths>();
  half_em->simple.assign(256, 500);
  measured.simple["F4"] = FontMap{nullptr, false, true, half_em};
  struct Case {
    const char* name;
    std::string_view content;
    const PageFonts* fonts;
    Items items;
  };
  const PageFonts simple;
  const Case cases[] = {
      {"a new y starts a line", "BT /F1 12 Tf 72 700 Td (Hello) Tj 0 -14 Td (World) Tj ET", &simple,
       {"Hello", "World"}},
      {"a move on the same y puts a space", "BT /F1 12 Tf 10 700 Td (Hello) Tj 40 0 Td (World) Tj ET",
       &simple, {"Hello World"}},
      {"small TJ spacing is kerning", "BT /F1 12 Tf [(Hel) -20 (lo)] TJ ET", &simple, {"Hello"}},
      {"a TJ displacement of a fifth of an em parts words", "BT /F1 12 Tf [(Sehr)-333(geehrte)] TJ ET",
       &simple, {"Sehr geehrte"}},
      {"a move back by the font's widths is kerning",
       "BT /F4 10 Tf 0 700 Td (Ber) Tj 14.8 0 Td (g) Tj ET", &measured, {"Berg"}},
      {"a move past the last glyph by a fifth of an em parts words",
       "BT /F4 10 Tf 0 700 Td (Anna) Tj 22 0 Td (Berg) Tj ET", &measured, {"Anna Berg"}},
      {"a small move across the line stays on it", "BT /F1 12 Tf 0 700 Td (a) Tj 0 3 Td (b) Tj ET",
       &simple, {"a b"}},
      {"WinAnsi codes", "BT /F4 10 Tf (\\200 \\226 \\201) Tj ET", &measured,
       {"\u20ac \u2013 \u0081"}},
      {"ligatures become letters", "BT /F1 1 Tf (\\376\\377\\373\\003) Tj ET", &simple, {"ffi"}},
      {"strings outside a text object are dropped", "(a) Tj BT /F1 1 Tf (b) Tj ET (c) Tj", &simple, {"b"}},
      {"the quote moves the string to a line of its own",
       "BT /F1 12 Tf (line one) Tj (line two) ' ET", &simple, {"line one", "line two"}},
      {"double quote too", "BT /F1 12 Tf (one) Tj 1 2 (two) \" ET", &simple, {"one", "two"}},
      {"octal escapes read on after the digits", "BT /F1 1 Tf (A\\101B) Tj ET", &simple, {"AAB"}},
      {"octal above 255 gives nothing", "BT /F1 1 Tf (a\\777b) Tj ET", &simple, {"ab"}},
      {"backspace and form feed escapes are codes 8 and 12", "BT /F1 1 Tf (\\b\\f) Tj ET", &subset_map,
       {"on"}},
      {"unknown escapes drop both bytes", "BT /F1 1 Tf (x\\qy) Tj ET", &simple, {"xy"}},
      {"only an unknown escape gives an empty string", "BT /F1 1 Tf (\\q) Tj ET", &simple, {}},
      {"named escapes and nested parens", "BT /F1 1 Tf (a\\(b\\) (c) d\\\\) Tj ET", &simple, {"a(b) (c) d\\"}},
      {"hex in a simple font", "BT /F1 1 Tf <48656C6C6F> Tj ET", &simple, {"Hello"}},
      {"FE FF in hex is Latin-1", "BT /F1 1 Tf <FEFF00480069> Tj ET", &simple,
       {std::string("\u00fe\u00ff\0H\0i", 8)}},
      {"FE FF in a literal is UTF-16", "BT /F1 1 Tf (\\376\\377\\000H\\000i) Tj ET", &simple, {"Hi"}},
      {"Latin-1 in a simple font", "BT /F1 1 Tf (M\\374ller) Tj ET", &simple, {"M\u00fcller"}},
      {"before any Tf every byte is unreadable", "BT (abc) Tj <414243> Tj ET", &simple,
       {std::uint64_t{3}, std::uint64_t{3}}},
      {"mapped one-byte literal falls back on printable codes", "BT /F1 1 Tf (AB\\001) Tj ET",
       &one_byte_map, {std::uint64_t{1}, "Ab"}},
      {"mapped hex has no fallback", "BT /F1 1 Tf <4142> Tj ET", &one_byte_map, {std::uint64_t{1}, "b"}},
      {"two-byte mapped codes", "BT /F2 1 Tf <01020103> Tj (\\001\\002\\001) Tj ET", &two_byte_map,
       {std::uint64_t{1}, std::uint64_t{1}, "\u00e9\u00e9"}},
      {"a font that needs a map counts its codes", "BT /F3 1 Tf (abc) Tj <00410042> Tj ET", &unmapped,
       {std::uint64_t{2}, std::uint64_t{2}}},
      {"Tm with six numbers sets y", "BT /F1 1 Tf 1 0 0 1 0 700 Tm (a) Tj 1 0 0 1 0 690 Tm (b) Tj ET",
       &simple, {"a", "b"}},
      {"Tm with a bad number changes nothing",
       "BT /F1 1 Tf 1 0 0 1 0 700 Tm (a) Tj 1 0 0 1.2.3 690 Tm (b) Tj ET", &simple, {"ab"}},
      {"T* ends the line", "BT /F1 1 Tf (a) Tj T* (b) Tj ET", &simple, {"a", "b"}},
      {"a new position after T* does not glue lines",
       "BT /F1 1 Tf (a) Tj T* (b) Tj 1 0 0 1 9 9 Tm (c) Tj ET", &simple, {"a", "b", "c"}},
      {"Tf right before a delimiter", "BT /F1 10 Tf[<01>(A)]TJ ET", &one_byte_map, {std::uint64_t{1}, "A"}},
      {"names are Latin-1", "BT /F\xE9 1 Tf (A) Tj ET", &latin1_name, {"Z"}},
      {"a name that is not followed by Tf", "BT /F1 1 Tf /F9 Do (x) Tj ET", &one_byte_map, {"x"}},
      {"lines are trimmed and empty ones dropped", "BT /F1 1 Tf (  a  ) Tj 0 -5 Td (   ) Tj ET",
       &simple, {"a"}},
      {"an unclosed string ends at the end", "BT /F1 1 Tf (abc", &simple, {"abc"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(run(c.content, *c.fonts), c.items);
  }
}

TEST(PdfContent, RightToLeftLinesAreOrderedByWhereTheirGlyphsStand) {
  // Alef, beh, teh, each a glyph half an em wide.
  auto half_em = std::make_shared<GlyphWidths>();
  half_em->simple.assign(256, 500);
  PageFonts arabic = with_mapped("F1", {{0x41, "\u0627"}, {0x42, "\u0628"}, {0x43, "\u062a"}}, false);
  arabic.mapped["F1"].widths = half_em;
  PageFonts unmeasured = with_mapped("F1", {{0x41, "\u0627"}}, false);
  struct Case {
    const char* name;
    std::string_view content;
    const PageFonts* fonts;
    Items items;
  };
  const Case cases[] = {
      // Drawn left to right on the page, read right to left.
      {"visual order", "BT /F1 10 Tf 0 700 Td (CBA) Tj ET", &arabic, {"\u0627\u0628\u062a"}},
      // The same glyphs drawn from the right, each moved back by TJ.
      {"drawn right to left", "BT /F1 10 Tf 20 700 Td [(A) 1000 (B) 1000 (C)] TJ ET", &arabic,
       {"\u0627\u0628\u062a"}},
      {"two words apart", "BT /F1 10 Tf 0 700 Td (BA) Tj 20 0 Td (C) Tj ET", &arabic,
       {"\u062a \u0627\u0628"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(run(c.content, *c.fonts), c.items);
  }
  ManualClock clock;
  ReadBudget budget(clock, 1000);
  ResourceCache cache;
  PdfObjects objects;
  ContentState state{objects, budget, cache, {}, {}, 0, 0, 3, 0};
  test::expect_refused(run_content_stream(state, "<<>>", "BT /F1 10 Tf (AA) Tj ET", unmeasured, 0),
                       refusal::UnreadableStructure{3},
                       "page 3 cannot be read faithfully: a line of right-to-left text on it cannot be put "
                       "in reading order with confidence from where its glyphs stand. The document is refused "
                       "rather than half-read \u2014 a name we cannot see is a name we cannot protect");
}

// Glyphs of one line, each drawn where it stands, in the order given.
std::string drawn_line(std::initializer_list<std::pair<char, double>> glyphs) {
  std::string content = "BT /F1 10 Tf ";
  for (const auto& [code, x] : glyphs) {
    const std::string shown = code == '(' || code == ')' ? std::string("\\") + code : std::string(1, code);
    content += "1 0 0 1 " + std::to_string(x) + " 700 Tm (" + shown + ") Tj ";
  }
  return content + "ET";
}

// The app's own writer draws a line of a right-to-left paragraph behind a
// right-to-left mark that stands where the line begins, and a left-to-right
// line that holds right-to-left text behind a left-to-right mark at its left
// end, every glyph then in the order the line reads. Such a line reads in
// the order drawn, its gaps the spaces between the words; without the mark,
// or drawn in no order the bidirectional rules lay out, a line reads as
// every other file's does.
TEST(PdfContent, ALineDrawnInReadingOrderBehindTheMarkReadsAsDrawn) {
  // Each glyph half an em (5) wide at 10 points, the mark of no width: a gap
  // of 3 is a word space. M is the mark, a b c are alef, beh and teh.
  auto half_em = std::make_shared<GlyphWidths>();
  half_em->simple.assign(256, 500);
  half_em->simple['M'] = 0;
  half_em->simple['L'] = 0;
  half_em->simple['s'] = 0;
  PageFonts fonts = with_mapped("F1",
                                {{'M', "\u200F"}, {'L', "\u200E"}, {'a', "\u0627"}, {'b', "\u0628"}, {'c', "\u062a"},
                                 {'s', "\u0651"}, {'X', "X"},
                                 {'Y', "Y"}, {'Z', "Z"}, {'1', "1"}, {'2', "2"}, {'3', "3"}, {'4', "4"}, {'5', "5"},
                                 {'(', "("}, {')', ")"}},
                                false);
  fonts.mapped["F1"].widths = half_em;
  struct Case {
    const char* name;
    std::string content;
    Items items;
  };
  const Case cases[] = {
      // "XY ab Z": on the page Z, b a, X Y from the left, the mark at the
      // right end, where the line begins with its Latin run.
      {"a line that begins with a left-to-right run",
       drawn_line({{'M', 31}, {'X', 21}, {'Y', 26}, {'a', 13}, {'b', 8}, {'Z', 0}}),
       {"XY \u0627\u0628 Z"}},
      // "ab 12 345 c": the number's groups drawn in order, a gap between.
      {"a number's groups in order",
       drawn_line({{'M', 49}, {'a', 44}, {'b', 39}, {'1', 8}, {'2', 13}, {'3', 21}, {'4', 26}, {'5', 31}, {'c', 0}}),
       {"\u0627\u0628 12 345 \u062a"}},
      // "a XY Z b": two Latin words side by side, one run as the rules lay
      // them out.
      {"Latin words side by side",
       drawn_line({{'M', 39}, {'a', 34}, {'X', 8}, {'Y', 13}, {'Z', 21}, {'b', 0}}),
       {"\u0627 XY Z \u0628"}},
      // "a (XY) b": the brackets stand between right-to-left neighbours and
      // were drawn mirrored.
      {"brackets drawn mirrored",
       drawn_line({{'M', 36}, {'a', 31}, {')', 23}, {'X', 13}, {'Y', 18}, {'(', 8}, {'b', 0}}),
       {"\u0627 (XY) \u0628"}},
      // "abc" with a shadda over b, drawn right after it: a mark of no width
      // whose font puts it just beside b's box, over c's.
      {"a mark drawn after its letter", drawn_line({{'M', 21}, {'a', 16}, {'b', 11}, {'s', 10.9}, {'c', 6}}),
       {"\u0627\u0628\u0651\u062a"}},
      // "X ab 12 Y" in a left-to-right line: the number after the Arabic
      // word belongs to its run and stands left of it, the mark at the left
      // end.
      {"a left-to-right line with an Arabic word and a number",
       drawn_line({{'L', 0}, {'X', 0}, {'a', 26}, {'b', 21}, {'1', 8}, {'2', 13}, {'Y', 34}}),
       {"X \u0627\u0628 12 Y"}},
      // "X a (b) c Y": the brackets stand in the Arabic run and were drawn
      // mirrored.
      {"brackets in a right-to-left run of a left-to-right line",
       drawn_line({{'L', 0}, {'X', 0}, {'a', 34}, {')', 26}, {'b', 21}, {'(', 16}, {'c', 8}, {'Y', 42}}),
       {"X \u0627 (\u0628) \u062a Y"}},
      // As an older file of the app draws "ab XY": runs left to right, the
      // Arabic one from its right end, and no mark.
      {"no mark: read by where the glyphs stand",
       drawn_line({{'X', 0}, {'Y', 5}, {'a', 18}, {'b', 13}}),
       {"\u0627\u0628 XY"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(run(c.content, fonts), c.items);
  }
  // A mark in front of glyphs drawn in no order of reading, or away from the
  // end where its line begins (the right for U+200F, the left for U+200E),
  // is a glyph like any other: the line reads by where its glyphs stand, as
  // it did before the reader knew the mark.
  const Case unmarked[] = {
      {"Arabic drawn left to right", drawn_line({{'M', 23}, {'b', 0}, {'a', 5}, {'X', 13}, {'Y', 18}}),
       {"\u200FXY \u0627\u0628"}},
      {"runs that do not stand in reading order",
       drawn_line({{'M', 31}, {'a', 13}, {'X', 21}, {'Y', 26}, {'b', 8}, {'Z', 0}}), {"\u200FXY \u0627\u0628 Z"}},
      {"the mark at the line's left end",
       drawn_line({{'M', 0}, {'X', 21}, {'Y', 26}, {'a', 13}, {'b', 8}, {'Z', 0}}), {"XY \u0627\u0628 Z\u200F"}},
      {"the left-to-right mark at the line's right end",
       drawn_line({{'L', 39}, {'X', 0}, {'a', 26}, {'b', 21}, {'1', 8}, {'2', 13}, {'Y', 34}}),
       {"X 12 \u0627\u0628 Y\u200E"}},
      {"Arabic letters side by side left to right behind the left-to-right mark",
       drawn_line({{'L', 0}, {'X', 0}, {'b', 8}, {'a', 13}}), {"\u0627\u0628 \u200EX"}},
      {"Latin letters that step back behind the left-to-right mark",
       drawn_line({{'L', 0}, {'Y', 5}, {'X', 0}, {'a', 18}, {'b', 13}}), {"\u200EXY \u0627\u0628"}},
  };
  for (const auto& c : unmarked) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(run(c.content, fonts), c.items);
  }
}

TEST(PdfContent, NumbersBeforeAnOperator) {
  EXPECT_EQ(numbers_before("1 0 0 1 72 700 Tm", 15, 6), (std::vector<double>{1, 0, 0, 1, 72, 700}));
  EXPECT_EQ(numbers_before("x -.5 +3 Td", 9, 2), (std::vector<double>{-0.5, 3}));
  EXPECT_EQ(numbers_before("- 3 Td", 4, 2), (std::vector<double>{3}));
  EXPECT_EQ(numbers_before("Td", 0, 2), std::vector<double>{});
  EXPECT_TRUE(operator_at("1 2 Td", 4, "Td"));
  EXPECT_TRUE(operator_at("(a)Tj ]Td", 7, "Td"));
  EXPECT_FALSE(operator_at("xTd", 1, "Td"));
  EXPECT_FALSE(operator_at("1 Tdx", 2, "Td"));
}

PdfObjects forms_document() {
  PdfObjects objects;
  objects[20] = {"<</Type/XObject/Subtype/Form/Resources<</Font<</F7 30 0 R>>>>>>",
                 std::string_view("BT /F7 1 Tf 0 5 Td (in form) Tj ET /Fm0 Do")};
  objects[21] = {"<</Type/XObject/Subtype/Form>>", std::string_view("BT /F1 1 Tf (never drawn) Tj ET")};
  objects[22] = {"<</Type/XObject/Subtype/Form/Resources<</XObject<</Fm2 22 0 R>>>>>>",
                 std::string_view("BT /F1 1 Tf (self) Tj ET /Fm2 Do")};
  objects[30] = {"<</Type/Font/Subtype/Type1>>", std::nullopt};
  return objects;
}

TEST(PdfContent, FormsRunOnceAfterTheirCaller) {
  const PdfObjects objects = forms_document();
  const std::string page = "<</Resources<</XObject<</Fm0 20 0 R/Fm1 21 0 R/Fm2 22 0 R>>>>>>";
  const Items items = run("/Fm2 Do BT /F1 1 Tf (page) Tj ET /Fm0 Do q /Fm0 Do Q", {}, objects, page);
  // The page, then Fm0 (whose own /Fm0 Do names no form of its resources),
  // then Fm2 once although it draws itself; Fm1 is never drawn.
  EXPECT_EQ(items, (Items{"page", "in form", "self"}));
}

TEST(PdfContent, EveryRunChecksTheTime) {
  ManualClock clock;
  ReadBudget budget(clock, 1000);
  ResourceCache cache;
  PdfObjects objects;
  ContentState state{objects, budget, cache, {}, {}, 0, 0};
  clock.advance(20'001ms);
  test::expect_refused(run_content_stream(state, "<<>>", "BT ET", {}, 0), refusal::TookTooLong{20000},
                       "reading this document passed 20000 ms");
}

TEST(PdfContent, DenseNamesStayLinear) {
  // 8 MiB of names with no white space: each name looks at what follows it
  // once, not at the whole rest of the stream.
  std::string dense;
  while (dense.size() < 8 * 1024 * 1024) dense += "/a/b/c/d 1/e";
  dense += " 12 Tf BT (x) Tj ET";
  const Items items = run(dense);
  EXPECT_EQ(items, (Items{"x"}));
}

}  // namespace
}  // namespace quillet::pdf
