/*
 * Runs whole PDF files through read_pdf_text and checks the text, runs, page count and readable
 * share that come back, or the exact refusal. Most files are built in memory from numbered parts,
 * and some come from fixtures made by other tools. Time is replaced by test clocks: one stands
 * still, one jumps a second at each look, and one counts the looks. With them the tests show that
 * costly or repeating input is stopped without waiting for real time to pass.
 */
#include "documents/pdf/pdf_reader.h"

#include <gtest/gtest.h>

#include <chrono>

#include "documents/document_test_support.h"
#include "documents/pdf/pdf_test_support.h"
#include "support/fixture_file.h"

namespace quillet {
namespace {

using namespace std::chrono_literals;
using test::as_bytes;
using test::expect_refused;
using test::make_pdf;
using test::PdfPart;
using test::simple_text_pdf;

// The budget is made from the clock and the input size for each read, so no time or allowance
// carries over from one read to the next.
Result<ReadDocument> read(std::string_view bytes, const Clock& clock) {
  ReadBudget budget(clock, bytes.size());
  return read_pdf_text(as_bytes(bytes), budget);
}

// Uses a clock that does not move. A refusal from this form therefore comes from the document
// itself and not from the time limit.
Result<ReadDocument> read(std::string_view bytes) {
  ManualClock clock;
  return read(bytes, clock);
}

// Builds the full message for a page that cannot be read, so the cases below spell out just the
// page number and the reason.
std::string page_frame(std::uint32_t page, std::string_view reason) {
  return "page " + std::to_string(page) + " cannot be read faithfully: " + std::string(reason) +
         ". The document is refused rather than half-read \u2014 a name we cannot see is a name we "
         "cannot protect";
}

// Every call moves the clock on by a second.
class SteppingClock final : public Clock {
public:
  // Some twenty looks at the time are enough to pass the 20000 ms limit. A loop that checks the
  // time in each round is stopped quickly; one that does not would run to its end and fail the
  // test.
  std::chrono::steady_clock::time_point monotonic_now() const override { return now_ += 1s; }
  BootClock::time_point boot_now() const override { return {}; }
  std::uint64_t unix_now() const override { return 0; }

private:
  // Mutable because monotonic_now is const in the Clock interface but has to move the time on.
  mutable std::chrono::steady_clock::time_point now_{};
};

TEST(PdfReader, ToolOutputReadsLikePdftotext) {
  const auto expectations = test::tool_expectations();
  ASSERT_GE(expectations.size(), 16u);
  for (const auto& e : expectations) {
    SCOPED_TRACE(e.name);
    const auto doc = read(testing::fixture_file("pdf/" + e.name + ".pdf"));
    ASSERT_TRUE(doc) << doc.error().describe();
    // Compares the words and not the raw text, so that spacing and line breaks may differ from
    // those of pdftotext.
    EXPECT_EQ(test::words_of(doc->text),
              test::words_of(testing::fixture_file("pdf/" + e.name + ".pdftotext.txt")));
    EXPECT_EQ(doc->pages, e.pages);
    EXPECT_EQ(doc->readable_percent, 100u);
  }
}

// Form feeds come between pages, but none is written before the first page that has text. Here
// page 1 is empty and adds nothing, while the empty page 3 leaves two form feeds in a row.
TEST(PdfReader, PagesAreSeparatedByFormFeedsFromTheFirstPageWithText) {
  const auto doc = read(simple_text_pdf({"", "BT /F1 1 Tf (one) Tj 0 -9 Td (two) Tj ET", "",
                                         "BT /F1 1 Tf (four) Tj ET"}));
  ASSERT_TRUE(doc) << doc.error().describe();
  EXPECT_EQ(doc->text, "one\ntwo\n\f\ffour\n");
  // Each run gives start, end, page and paragraph. "one\ntwo\n" fills offsets 0 to 7 and the two
  // form feeds take 8 and 9, so "four" covers 10 to 14. Paragraph numbers start again at 1 on each
  // page.
  EXPECT_EQ(doc->runs, (std::vector<TextRun>{{0, 3, 2, 1}, {4, 7, 2, 2}, {10, 14, 4, 1}}));
  EXPECT_EQ(doc->pages, 4u);
}

// Codes shown before a font is chosen have no character and count as unreadable. The share is
// rounded down: in the joining case the characters ab, cd and the space between them are 5 of 6,
// which gives 83. A page at 80 percent is still read, while 79 refuses the document.
TEST(PdfReader, ReadablePercentage) {
  struct Case {
    const char* name;
    std::string content;
    std::optional<std::uint32_t> percent;  // none: refused
  };
  const std::string fifteen(15, 'x');
  const std::string twenty_one(21, 'x');
  const Case cases[] = {
      {"85 characters and 15 codes without one",
       "BT (" + fifteen + ") Tj /F1 1 Tf (" + std::string(85, 'a') + ") Tj ET", 85},
      {"79 percent", "BT (" + twenty_one + ") Tj /F1 1 Tf (" + std::string(79, 'a') + ") Tj ET", std::nullopt},
      {"the joining space counts", "BT (x) Tj /F1 1 Tf (ab) Tj 0 -9 Td (cd) Tj ET", 83},
      {"control characters count as unreadable", "BT /F1 1 Tf (abcd\\001) Tj ET", 80},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The first page is fully readable, yet the expected share is that of the second page alone.
    // In the joining case an average over both pages would be 9 of 10, or 90, so the worst page is
    // what gets reported.
    const auto doc = read(simple_text_pdf({"BT /F1 1 Tf (fine) Tj ET", c.content}));
    if (c.percent) {
      ASSERT_TRUE(doc) << doc.error().describe();
      EXPECT_EQ(doc->readable_percent, *c.percent);
    } else {
      expect_refused(doc, refusal::UnsupportedEncoding{2, 79},
                     "only 79% of page 2 decoded into characters, so this page's fonts are not ones "
                     "this build reads faithfully. The whole document is refused, because a name we "
                     "cannot see is a name we cannot protect \u2014 open it and save it as text, or "
                     "paste the text in instead");
    }
  }
}

// The unreadable "zz" takes paragraph number 1 although it leaves no run, so the numbers still
// tell where something is missing. The share is 42 of 44: 40 letters, the joining space and "b",
// against two codes without a character.
TEST(PdfReader, ParagraphsCountUnreadableItems) {
  const auto doc = read(simple_text_pdf(
      {"BT (zz) Tj /F1 1 Tf (" + std::string(40, 'a') + ") Tj 0 -9 Td (b) Tj ET"}));
  ASSERT_TRUE(doc) << doc.error().describe();
  ASSERT_EQ(doc->runs.size(), 2u);
  EXPECT_EQ(doc->runs[0].paragraph, 2u);  // after the unreadable count
  EXPECT_EQ(doc->runs[1].paragraph, 3u);
  EXPECT_EQ(doc->readable_percent, 95u);
}

TEST(PdfReader, Refusals) {
  // One such stream stays below the 8 MiB allowed for a page's content, but two together make 10
  // MiB. The limit must therefore apply to their sum.
  const std::string five_mib(5 * 1024 * 1024, ' ');
  struct Case {
    const char* name;
    std::string bytes;
    Refusal refusal;
    std::string detail;
  };
  // A font that cannot be read refuses its page even when no text uses it, as the unused /F2
  // shows. The Flate case packs three million equal bytes, which zlib shrinks about a
  // thousandfold, far past the 201-fold limit, although the unpacked size is well below 8 MiB.
  const Case cases[] = {
      {"not a PDF", "%PDF1.7 1 0 obj<<>>endobj", refusal::MalformedDocument{},
       "this file does not begin like a PDF"},
      {"no objects", "%PDF-1.7\nnothing here\n%%EOF", refusal::MalformedDocument{},
       "no objects could be read out of this PDF"},
      {"no pages", make_pdf({{1, "<</Type/Catalog>>", {}}}), refusal::MalformedDocument{},
       "this PDF lists no pages"},
      {"encrypted", testing::fixture_file("pdf/encrypted-aes256.pdf"), refusal::EncryptedPdf{},
       "this PDF is encrypted; it needs its password before anything can be read"},
      {"ghostscript re-encoding Helvetica to Latin-1", testing::fixture_file("pdf/refused-ghostscript-differences.pdf"),
       refusal::UnreadableStructure{1},
       page_frame(1, "font /R7 remaps its characters with /Differences, which this reader does not apply")},
      {"images only", simple_text_pdf({"q 1 0 0 1 0 0 cm /Im0 Do Q", "", ""}),
       refusal::ScannedPdfNoTextLayer{3},
       "all 3 pages are images with no text layer \u2014 this looks like a scan, and we will not "
       "send it anywhere to be read"},
      {"a Type0 font without a map, never shown",
       make_pdf({{1, "<</Type/Catalog/Pages 2 0 R>>", {}},
                 {2, "<</Type/Pages/Kids[3 0 R]>>", {}},
                 {3, "<</Type/Page/Resources<</Font<</F2 5 0 R/F1 4 0 R>>>>/Contents 6 0 R>>", {}},
                 {4, "<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>", {}},
                 {5, "<</Type/Font/Subtype/Type0/Encoding/Identity-H>>", {}},
                 {6, "<<>>", "BT /F1 1 Tf (hi) Tj ET"}}),
       refusal::UnreadableStructure{1},
       page_frame(1, "font /F2 needs a character map (Identity-H or Type0) and the file carries none")},
      {"a font remapped by /Differences",
       make_pdf({{1, "<</Type/Catalog/Pages 2 0 R>>", {}},
                 {2, "<</Type/Pages/Kids[3 0 R]>>", {}},
                 {3, "<</Type/Page/Resources<</Font<</F1 4 0 R>>>>/Contents 6 0 R>>", {}},
                 {4, "<</Type/Font/Subtype/Type1/Encoding<</Differences[65/B]>>>>", {}},
                 {6, "<<>>", "BT /F1 1 Tf (hi) Tj ET"}}),
       refusal::UnreadableStructure{1},
       page_frame(1, "font /F1 remaps its characters with /Differences, which this reader does not apply")},
      {"an unsupported filter before Flate",
       make_pdf({{1, "<</Type/Catalog/Pages 2 0 R>>", {}},
                 {2, "<</Type/Pages/Kids[3 0 R]>>", {}},
                 {3, "<</Type/Page/Contents 6 0 R>>", {}},
                 {6, "<</Filter[/ASCII85Decode/FlateDecode]>>", "garbage~>"}}),
       refusal::UnreadableStructure{1},
       page_frame(1, "its text is packed with /ASCII85Decode, which this reader does not unpack")},
      {"two content streams of 5 MiB",
       make_pdf({{1, "<</Type/Catalog/Pages 2 0 R>>", {}},
                 {2, "<</Type/Pages/Kids[3 0 R]>>", {}},
                 {3, "<</Type/Page/Contents[6 0 R 7 0 R]>>", {}},
                 {6, "<<>>", five_mib},
                 {7, "<<>>", five_mib}}),
       refusal::TextTooLarge{8},
       "page 1 names more than 8 MiB of content, and no page of a document holds that"},
      {"a Flate bomb in the content",
       make_pdf({{1, "<</Type/Catalog/Pages 2 0 R>>", {}},
                 {2, "<</Type/Pages/Kids[3 0 R]>>", {}},
                 {3, "<</Type/Page/Contents 6 0 R>>", {}},
                 {6, "<</Filter/FlateDecode>>", test::zlib_pack(std::string(3'000'000, ' '))}}),
       refusal::CompressionBomb{201},
       "a page's content unpacks to more than 201\u00d7 the bytes it is written in, which no "
       "document does"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both the kind of refusal with its numbers and the full message must match, since the message
    // is what tells the reader of the refusal which page or font is at fault.
    expect_refused(read(c.bytes), c.refusal, c.detail);
  }
}

TEST(PdfReader, PageLimit) {
  std::vector<std::string> pages(2000, "BT /F1 1 Tf (p) Tj ET");
  const auto at_limit = read(simple_text_pdf(pages));
  ASSERT_TRUE(at_limit) << at_limit.error().describe();
  EXPECT_EQ(at_limit->pages, 2000u);
  // The page added here has no text. It still counts, because the limit is on the pages listed and
  // not on those with something to read.
  pages.push_back("");
  expect_refused(read(simple_text_pdf(pages)), refusal::TooManyPages{2001, 2000},
                 "2001 pages is past the limit of 2000");
}

// Page 3 names two content objects that do not exist, and the root lists itself among its kids.
// Neither is an error: the first page is merely empty, and the loop adds no page.
TEST(PdfReader, MissingContentAndLoopsAreNoText) {
  const std::string bytes = make_pdf({{1, "<</Type/Catalog/Pages 2 0 R>>", {}},
                                      {2, "<</Type/Pages/Kids[3 0 R 2 0 R 4 0 R]>>", {}},
                                      {3, "<</Type/Page/Contents[8 0 R 9 0 R]>>", {}},
                                      {4, "<</Type/Page/Resources<</Font<</F1 5 0 R>>>>/Contents 6 0 R>>", {}},
                                      {5, "<</Type/Font/Subtype/Type1>>", {}},
                                      {6, "<<>>", "BT /F1 1 Tf (second) Tj ET"}});
  const auto doc = read(bytes);
  ASSERT_TRUE(doc) << doc.error().describe();
  EXPECT_EQ(doc->text, "second\n");
  // The empty page keeps its number, so the text belongs to page 2 even though no form feed stands
  // before it.
  EXPECT_EQ(doc->runs.front().page, 2u);
}

// Relies on simple_text_pdf writing the first page's content as object 100. If that number changed
// there, the appended object would replace nothing and the old text would come back.
TEST(PdfReader, AnUpdateAfterTheEndReplacesTheObject) {
  const std::string bytes = simple_text_pdf({"BT /F1 1 Tf (old) Tj ET"}) +
                            "100 0 obj<<>>stream\nBT /F1 1 Tf (new) Tj ET\nendstream endobj\n%%EOF\n";
  const auto doc = read(bytes);
  ASSERT_TRUE(doc) << doc.error().describe();
  EXPECT_EQ(doc->text, "new\n");
}

// Counts how often the time is read: the reader reads it once for each font
// it loads, so the count tells how many fonts were loaded.
class CountingClock final : public Clock {
public:
  std::chrono::steady_clock::time_point monotonic_now() const override {
    ++reads;
    // Returns the same moment at each call, so counting the looks at the time can never itself
    // lead to a time refusal.
    return {};
  }
  BootClock::time_point boot_now() const override { return {}; }
  std::uint64_t unix_now() const override { return 0; }

  mutable std::size_t reads = 0;
};

TEST(PdfReader, FontsOfSharedResourcesAreLoadedOncePerRead) {
  // Every page draws one of the fonts; the resources holding them lie once in
  // the file, on the page tree's root or in an object every page names.
  const auto pdf = [](int pages, int fonts, bool inherited) {
    std::string names;
    std::vector<PdfPart> parts{{1, "<</Type/Catalog/Pages 2 0 R>>", {}}};
    for (int f = 0; f < fonts; ++f) {
      names += "/F" + std::to_string(f) + " " + std::to_string(10'000 + f) + " 0 R";
      parts.push_back({static_cast<std::uint32_t>(10'000 + f), "<</Subtype/Type1/BaseFont/Helvetica>>", {}});
    }
    std::string kids;
    for (int p = 0; p < pages; ++p) {
      // Pages take the even numbers from 100 and their contents the odd number after each. With 40
      // pages this ends at 179, well clear of the fonts, which start at 10000.
      const auto page = static_cast<std::uint32_t>(100 + 2 * p);
      kids += std::to_string(page) + " 0 R ";
      parts.push_back({page, std::string("<</Type/Page/Parent 2 0 R") + (inherited ? "" : "/Resources 3 0 R") +
                                 "/Contents " + std::to_string(page + 1) + " 0 R>>", {}});
      // Pages take the fonts in turn. With 4 fonts and 40 pages, page 5 comes back to F0, so
      // drawing stays possible whatever the two counts are.
      parts.push_back({page + 1, "<<>>", "BT /F" + std::to_string(p % fonts) + " 1 Tf (page) Tj ET"});
    }
    parts.push_back({3, "<</Font<<" + names + ">>>>", {}});
    parts.push_back({2, "<</Type/Pages" + std::string(inherited ? "/Resources 3 0 R" : "") + "/Kids[" + kids +
                            "]/Count " + std::to_string(pages) + ">>", {}});
    return make_pdf(parts);
  };
  const auto reads = [&](int pages, int fonts, bool inherited) {
    CountingClock clock;
    const auto doc = read(pdf(pages, fonts, inherited), clock);
    EXPECT_TRUE(doc) << doc.error().describe();
    return clock.reads;
  };
  for (const bool inherited : {true, false}) {
    SCOPED_TRACE(inherited ? "inherited from the root" : "named by every page");
    // What a page adds to the read does not grow with the fonts it may use.
    EXPECT_EQ(reads(40, 400, inherited) - reads(1, 400, inherited), reads(40, 4, inherited) - reads(1, 4, inherited));
  }
}

// These pages are small and sound, and nothing about them but the number of time checks can cause
// the refusal.
TEST(PdfReader, ALongReadIsStoppedByTheTimeCheck) {
  std::vector<std::string> pages(100, "BT /F1 1 Tf (p) Tj ET");
  SteppingClock clock;
  expect_refused(read(simple_text_pdf(pages), clock), refusal::TookTooLong{20000},
                 "reading this document passed 20000 ms");
}

TEST(PdfReader, RepeatedWorkWithoutTextIsStoppedByTheTimeCheck) {
  // Damaged streams unpack up to their damage and give no data, names
  // repeat the same object: nothing else stops these loops.
  std::string numbers;
  // The numbers differ from one another, so the text packs only moderately. One repeated byte
  // would shrink so far that the limit on unpacking could refuse the file before the time check
  // does.
  for (int i = 0; numbers.size() < 100'000; ++i) numbers += std::to_string(i * 7919) + " ";
  std::string damaged = test::zlib_pack(numbers);
  // Zlib data ends with a checksum of the unpacked bytes. Changing its last bit leaves the packed
  // data intact, so the whole text is unpacked before the damage shows, and each try costs the
  // full work.
  damaged[damaged.size() - 1] ^= 1;
  std::string contents, fonts, forms, draws;
  std::vector<PdfPart> maps;
  // Forty repeats are about twice what the stepping clock allows, provided that each repeat looks
  // at the time.
  for (int i = 0; i < 40; ++i) {
    const std::string n = std::to_string(i);
    contents += "6 0 R ";
    fonts += "/F" + n + " " + std::to_string(100 + i) + " 0 R";
    // All forty names lead to object 7, so a limit on distinct objects would not help. The same
    // list serves as /XObject entries and, in one case, as /Font entries.
    forms += "/X" + n + " 7 0 R";
    draws += "/X" + n + " Do ";
    maps.push_back({static_cast<std::uint32_t>(100 + i), "<</Subtype/Type1/ToUnicode " + std::to_string(200 + i) + " 0 R>>", {}});
    maps.push_back({static_cast<std::uint32_t>(200 + i), "<</Filter/FlateDecode>>", damaged});
  }
  struct Case {
    const char* name;
    std::vector<PdfPart> parts;
  };
  const std::vector<PdfPart> head{{1, "<</Type/Catalog/Pages 2 0 R>>", {}}, {2, "<</Type/Pages/Kids[3 0 R]>>", {}}};
  Case cases[] = {
      {"one content stream named many times",
       {{3, "<</Type/Page/Contents[" + contents + "]>>", {}}, {6, "<</Filter/FlateDecode>>", damaged}}},
      {"one form drawn under many names",
       {{3, "<</Type/Page/Resources<</XObject<<" + forms + ">>>>/Contents 4 0 R>>", {}},
        {4, "<<>>", draws},
        {7, "<</Subtype/Form/Filter/FlateDecode>>", damaged}}},
      {"many fonts with damaged maps", maps},
      // Every name searches the whole font dictionary again.
      {"many names for one large font",
       {{3, "<</Type/Page/Resources<</Font<<" + forms + ">>>>>>", {}},
        {7, "<</Subtype/Type1/Widths[" + numbers + "]>>", {}}}},
      // Every entry searches the whole dictionary for filters again.
      {"one large content object without a stream named many times",
       {{3, "<</Type/Page/Contents[" + contents + "]>>", {}}, {6, "<</Widths[" + numbers + "]>>", {}}}},
      {"many names drawn for one large object that is no form",
       {{3, "<</Type/Page/Resources<</XObject<<" + forms + ">>>>/Contents 4 0 R>>", {}},
        {4, "<<>>", draws},
        {7, "<</Widths[" + numbers + "]>>", {}}}},
  };
  // The third case takes the prepared map objects whole and still lacks its page, which is added
  // here. The index depends on the order of the cases above.
  cases[2].parts.push_back({3, "<</Type/Page/Resources<</Font<<" + fonts + ">>>>>>", {}});
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Gives each case the same catalog and page tree root, which expect the page to be object 3.
    c.parts.insert(c.parts.begin(), head.begin(), head.end());
    SteppingClock clock;
    expect_refused(read(make_pdf(c.parts), clock), refusal::TookTooLong{20000},
                   "reading this document passed 20000 ms");
  }
}

// Checks the two ways in which a page can pile up too much while being read: by the size of its
// text and by the number of its items. Both lead to the 4 MiB refusal, not to the 8 MiB one for
// content.
TEST(PdfReader, APageThatPilesUpMoreThanItsTextMayHoldIsRefusedEarly) {
  std::string strings;
  for (int i = 0; i < 1'400'000; ++i) strings += "()";
  // The page shows 2.8 million empty strings and its form 1.4 million, 4.2 million together
  // against a limit of 4194304. Neither passes it alone, so the count must go on from the page
  // into the form. All of them in the page would take 8.4 million bytes and meet the 8 MiB content
  // limit first.
  const std::string page_strings = strings + strings;
  // Five of these lines make just over 5 MiB of content. That is allowed as content but more than
  // the 4 MiB of text that may be gathered.
  const std::string line = "(" + std::string(1024 * 1024, 'x') + ") Tj 0 -1 Td ";
  struct Case {
    const char* name;
    std::string page;
    std::string form;
  };
  const Case cases[] = {
      {"five lines of 1 MiB", "BT /F1 1 Tf " + line + line + line + line + line + "ET", ""},
      {"more items than 4 Mi", "BT " + page_strings + " ET /Fm0 Do", "BT " + strings + " ET"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes =
        make_pdf({{1, "<</Type/Catalog/Pages 2 0 R>>", {}},
                  {2, "<</Type/Pages/Kids[3 0 R]>>", {}},
                  {3, "<</Type/Page/Resources<</XObject<</Fm0 5 0 R>>>>/Contents 4 0 R>>", {}},
                  {4, "<<>>", c.page},
                  {5, "<</Subtype/Form>>", c.form}});
    expect_refused(read(bytes), refusal::TextTooLarge{4}, "the text passed 4 MiB while being read");
  }
}

TEST(PdfReader, ManyFormsAreStoppedByTheTimeCheck) {
  // Each level names two forms of the next level, and both are drawn: without
  // the allowance this would run 2 + 4 + ... + 256 forms.
  std::vector<PdfPart> parts{{1, "<</Type/Catalog/Pages 2 0 R>>", {}},
                             {2, "<</Type/Pages/Kids[3 0 R]>>", {}},
                             {3, "<</Type/Page/Resources<</XObject<</A 10 0 R/B 11 0 R>>>>/Contents 4 0 R>>", {}},
                             {4, "<<>>", "BT /F1 1 Tf (page) Tj ET /A Do /B Do"}};
  for (std::uint32_t level = 0; level < 8; ++level) {
    // Level 0 is objects 10 and 11, and each level names the pair after it. The last level names
    // 26 and 27, which are not in the file, and that is where the drawing ends.
    const std::uint32_t next = 10 + 2 * (level + 1);
    const std::string resources = "<</XObject<</A " + std::to_string(next) + " 0 R/B " +
                                  std::to_string(next + 1) + " 0 R>>>>";
    for (std::uint32_t k = 0; k < 2; ++k)
      parts.push_back({10 + 2 * level + k, "<</Subtype/Form/Resources" + resources + ">>",
                       "BT /F1 1 Tf 0 -9 Td (form) Tj ET /A Do /B Do"});
  }
  const std::string bytes = make_pdf(parts);
  // The same bytes are first read with a clock that stands still. This shows that the file is
  // acceptable in itself, so the refusal further down can come from nothing but the time.
  const auto unhurried = read(bytes);
  ASSERT_TRUE(unhurried) << unhurried.error().describe();
  // One run from the page and one from each of the 510 forms drawn, which is the sum 2 + 4 + ... +
  // 256.
  EXPECT_EQ(unhurried->runs.size(), 1u + 510u);
  SteppingClock clock;
  expect_refused(read(bytes, clock), refusal::TookTooLong{20000}, "reading this document passed 20000 ms");
}

TEST(PdfReader, FormsDrawingOneAnotherAreCappedPerPage) {
  // Four forms on each of eight levels, each drawing the four of the next:
  // 87 380 runs, refused as soon as the page has run 4096 of them.
  std::vector<PdfPart> parts{{1, "<</Type/Catalog/Pages 2 0 R>>", {}},
                             {2, "<</Type/Pages/Kids[3 0 R]>>", {}},
                             {3, "<</Type/Page/Resources<</XObject<</A 10 0 R/B 11 0 R/C 12 0 R/D 13 0 R>>>>"
                                 "/Contents 4 0 R>>", {}},
                             {4, "<<>>", "BT /F1 1 Tf (page) Tj ET /A Do /B Do /C Do /D Do"}};
  for (std::uint32_t level = 0; level < 8; ++level) {
    // Level 0 is objects 10 to 13. The last level names 42 to 45, which do not exist, so the
    // drawing would end there if it were not stopped before.
    const std::uint32_t next = 10 + 4 * (level + 1);
    std::string resources = "<</XObject<<";
    // Names the four forms of the next level A to D, matching the four draws in each form's
    // content.
    for (std::uint32_t k = 0; k < 4; ++k)
      resources += "/" + std::string(1, static_cast<char>('A' + k)) + " " + std::to_string(next + k) + " 0 R";
    resources += ">>>>";
    for (std::uint32_t k = 0; k < 4; ++k)
      parts.push_back({10 + 4 * level + k, "<</Subtype/Form/Resources" + resources + ">>",
                       "BT /F1 1 Tf 0 -9 Td (form) Tj ET /A Do /B Do /C Do /D Do"});
  }
  // The clock stands still in this read, so the cap on form runs is what stops it. The 510 forms
  // of the test before stay well below that cap, which is why they could be read in full.
  expect_refused(read(make_pdf(parts)), refusal::UnreadableStructure{1},
                 page_frame(1, "its forms draw one another more than 4096 times"));
}

}  // namespace
}  // namespace quillet
