/*
 * Feeds hand-written Word XML through read_docx and checks text, runs, page counts and refusals.
 * Small helpers build the markup, wrap it in a body and pack it into a zip, which read then opens
 * under a clock that stands still. The later tests replace that clock to check the time allowance.
 * Many inputs are hostile or malformed on purpose, and their refusals are compared down to the
 * exact message.
 */
#include "documents/docx/docx_reader.h"

#include "document_test_support.h"
#include "zip_builder.h"

#include <gtest/gtest.h>

#include <chrono>

namespace quillet {
namespace {

using test::as_bytes;
using test::expect_refused;
using test::run_texts;
using test::ZipBuilder;

const std::string kOpen =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>";
const std::string kClose = "</w:body></w:document>";

// Large bodies are stored rather than deflated so that they pass the ratio test.
std::string docx_with_body(const std::string& document_xml, std::uint16_t method = 8) {
  // Method 8 is deflate and 0 is stored, as numbered in the zip format.
  return ZipBuilder()
      .add("[Content_Types].xml", "<Types/>")
      .add("word/document.xml", document_xml, method)
      .add("word/styles.xml", "<w:styles/>")
      .build();
}

std::string docx(const std::string& body, std::uint16_t method = 8) {
  return docx_with_body(kOpen + body + kClose, method);
}

// The budget starts from a clock that is never advanced, so no test that goes through this helper
// can be refused for taking too long.
Result<ReadDocument> read(const std::string& file) {
  ManualClock clock;
  ReadBudget budget(clock, file.size());
  return read_docx(as_bytes(file), budget);
}

struct PlacedRun {
  std::string text;
  std::uint32_t page;
  std::uint32_t paragraph;
  bool operator==(const PlacedRun&) const = default;
};

// run_texts yields one text for each run in order, so one index serves both lists.
std::vector<PlacedRun> runs_of(const ReadDocument& doc) {
  std::vector<PlacedRun> out;
  const auto texts = run_texts(doc);
  for (std::size_t i = 0; i < texts.size(); ++i) out.push_back({texts[i], doc.runs[i].page, doc.runs[i].paragraph});
  return out;
}

std::string repeated(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// The argument is pasted in unescaped. Cases use this to pass references, CDATA and broken markup,
// and plain text with & or < must be escaped by the caller.
std::string p(const std::string& inner) { return "<w:p>" + inner + "</w:p>"; }
std::string r(const std::string& inner) { return "<w:r>" + inner + "</w:r>"; }
std::string t(const std::string& text) { return "<w:t>" + text + "</w:t>"; }

// An empty element with that many distinct attributes.
std::string crowded(int attributes) {
  // The names carry a number because XML forbids the same attribute twice on an element, which
  // would fail for a different reason.
  std::string out = "<w:x";
  for (int i = 0; i < attributes; ++i) out += " a" + std::to_string(i) + "=\"\"";
  return out + "/>";
}

// Quotes and '>' where they are text, not markup, ahead of the element: in the
// internal subset, a comment, a processing instruction, CDATA, text and
// attribute values.
std::string tricky_body_then(const std::string& element) {
  // A scan for attributes that took one of these quotes or brackets for markup would lose its
  // place and miscount the element that follows. That is why both sides of the limit, 1000 and
  // 1001 attributes, are tested behind this prefix.
  return "<!DOCTYPE w:document [<!-- it's \" --><!ENTITY e \"x'>]y\">]>" +
         kOpen.substr(kOpen.find("<w:document")) +
         p(r(t("it's \"") + "<w:t><![CDATA[' \" <x a=\"]]></w:t>") + "<w:y a=\"'>\" b='\">'/><!-- ' --><?pi \" ?>") +
         element + kClose;
}

TEST(DocxReader, ReadsTextRunsAndPages) {
  struct Case {
    const char* name;
    std::string body;
    std::string text;
    std::vector<PlacedRun> runs;
    std::uint32_t pages;
  };
  // Paragraphs are joined by two line breaks, and an empty one still takes a number: a, an empty
  // paragraph and b give "a\n\n\n\nb" with b as paragraph 3. A page break adds one line break and
  // raises the page but not the paragraph. The page count follows the last page that holds text,
  // so a trailing break leaves it at 1.
  const Case cases[] = {
      {"two paragraphs", p(r(t("Anna"))) + p(r(t("Berg"))), "Anna\n\nBerg",
       {{"Anna", 1, 1}, {"Berg", 1, 2}}, 1},
      {"a run split over three w:t", p(r(t("An")) + r(t("na &amp; ")) + r(t("Berg"))), "Anna & Berg",
       {{"An", 1, 1}, {"na & ", 1, 1}, {"Berg", 1, 1}}, 1},
      {"page break before the text", p(r("<w:br w:type=\"page\"/>" + t("Zwei"))), "\nZwei", {{"Zwei", 2, 1}}, 2},
      {"break without a type", p(r(t("a") + "<w:br/>" + t("b"))), "a\nb", {{"a", 1, 1}, {"b", 1, 1}}, 1},
      {"column break", p(r(t("a") + "<w:br w:type=\"column\"/>" + t("b"))), "a\nb", {{"a", 1, 1}, {"b", 1, 1}}, 1},
      {"rendered page break", p(r(t("a") + "<w:lastRenderedPageBreak/>" + t("b"))), "a\nb",
       {{"a", 1, 1}, {"b", 2, 1}}, 2},
      {"page break with no text after adds no page", p(r(t("a") + "<w:br w:type=\"page\"/>")), "a\n",
       {{"a", 1, 1}}, 1},
      {"empty w:p takes a number", p(r(t("a"))) + "<w:p/>" + p(r(t("b"))), "a\n\n\n\nb",
       {{"a", 1, 1}, {"b", 1, 3}}, 1},
      {"tab flushes and separates", p(r(t("Name:") + "<w:tab/>" + t("Anna"))), "Name:\tAnna",
       {{"Name:", 1, 1}, {"Anna", 1, 1}}, 1},
      {"text outside w:t is not read",
       p(r("<w:instrText>PAGE</w:instrText>") + "<w:del><w:r><w:delText>alt</w:delText></w:r></w:del>" +
         r(t("neu"))),
       "neu", {{"neu", 1, 1}}, 1},
      {"text before any w:p is paragraph 1", r(t("lose")) + p(r(t("x"))), "losex",
       {{"lose", 1, 1}, {"x", 1, 1}}, 1},
      {"white space is kept", p(r("<w:t xml:space=\"preserve\"> Anna </w:t>" + t(" "))), " Anna  ",
       {{" Anna ", 1, 1}, {" ", 1, 1}}, 1},
      {"character references and CDATA", p(r(t("&#65;&#x1F600;<![CDATA[<b>]]>&lt;&gt;&quot;&apos;"))),
       "A\U0001F600<b><>\"'", {{"A\U0001F600<b><>\"'", 1, 1}}, 1},
      {"table cells are paragraphs",
       "<w:tbl><w:tr><w:tc>" + p(r(t("A1"))) + "</w:tc><w:tc>" + p(r(t("B1"))) + "</w:tc></w:tr></w:tbl>",
       "A1\n\nB1", {{"A1", 1, 1}, {"B1", 1, 2}}, 1},
      {"empty w:t", p(r("<w:t/>" + t("x"))), "x", {{"x", 1, 1}}, 1},
      {"comments and processing instructions", p("<!-- Anna --><?pi x?>" + r(t("y"))), "y", {{"y", 1, 1}}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto doc = read(docx(c.body));
    ASSERT_TRUE(doc) << doc.error().describe();
    EXPECT_EQ(doc->text, c.text);
    EXPECT_EQ(runs_of(*doc), c.runs);
    EXPECT_EQ(doc->pages, c.pages);
  }
}

TEST(DocxReader, BodyIsReadAsUtf8WhateverItsDeclarationSays) {
  // The bytes are UTF-8 in each round, only the declaration is false. Were ISO-8859-1 honoured,
  // the two bytes C3 BC of ü would come out as two letters.
  for (const char* encoding : {"ISO-8859-1", "UTF-16", "EBCDIC-US", "ISO-2022-JP"}) {
    SCOPED_TRACE(encoding);
    const std::string xml = "<?xml version=\"1.0\" encoding=\"" + std::string(encoding) + "\"?>" +
                            kOpen.substr(kOpen.find("<w:document")) + p(r(t("Müller"))) + kClose;
    const auto doc = read(docx_with_body(xml));
    ASSERT_TRUE(doc) << doc.error().describe();
    EXPECT_EQ(doc->text, "Müller");
  }
}

// The value is larger than the 4 MiB allowed for text, but attribute values do not count as text.
// Since it is not exactly "page", the break is an ordinary one: a line break and no new page.
TEST(DocxReader, HugeAttributeValueIsReadPast) {
  const std::string body = p(r("<w:br w:type=\"" + std::string(6 * 1024 * 1024, 'p') + "\"/>" + t("Anna")));
  const auto doc = read(docx(body, 0));
  ASSERT_TRUE(doc) << doc.error().describe();
  EXPECT_EQ(doc->text, "\nAnna");
  EXPECT_EQ(doc->pages, 1u);
}

// Elements are matched by the prefix w: as written, not by namespace. The same namespace bound to
// x: therefore yields no text and ends as an empty document.
TEST(DocxReader, AnotherPrefixForTheNamespaceYieldsNoText) {
  const std::string xml =
      "<x:document xmlns:x=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><x:body>"
      "<x:p><x:r><x:t>Anna</x:t></x:r></x:p></x:body></x:document>";
  expect_refused(read(docx_with_body(xml)), refusal::EmptyDocument{}, "there is no text in this document to protect");
}

TEST(DocxReader, Refusals) {
  // What follows this prefix is largely the XML parser's own wording, so a parser that phrases its
  // errors differently would change these expectations.
  const std::string xml_error = "word/document.xml is not well-formed XML: ";
  const Refusal malformed = refusal::MalformedDocument{};
  struct Case {
    const char* name;
    std::string file;
    Refusal refusal;
    std::string detail;
  };
  // Several rows sit just past a limit: 1001 attributes where 1000 are allowed, and 4 MiB plus one
  // byte of text. The 300 nested elements exceed the depth of 256, and since they are never
  // closed, the row also shows that depth is reported first. Entities within text are refused
  // whether they are declared or not.
  const Case cases[] = {
      {"no body part", ZipBuilder().add("word/styles.xml", "<w:styles/>").build(), malformed,
       "this file is a zip but has no word/document.xml, so it is not a Word document"},
      {"not a zip", "PK not really a zip file at all", malformed,
       "this file has no zip directory — it may not be a DOCX"},
      {"body not UTF-8", docx(p(r(t("M\xFCller")))), refusal::UnsupportedEncoding{0, 0},
       "word/document.xml is not UTF-8, which every DOCX is supposed to be"},
      {"body claims Latin-1 but is not UTF-8",
       docx_with_body("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><w:document>\xE9</w:document>"),
       refusal::UnsupportedEncoding{0, 0}, "word/document.xml is not UTF-8, which every DOCX is supposed to be"},
      {"no w:t text", docx(p(r("<w:t/>")) + "<w:p/>"), refusal::EmptyDocument{},
       "there is no text in this document to protect"},
      {"only white space", docx(p(r("<w:t xml:space=\"preserve\">  </w:t>"))), refusal::EmptyDocument{},
       "there is no text in this document to protect"},
      {"undeclared entity in text", docx(p(r(t("a&nbsp;b")))), malformed, xml_error + "unknown entity &nbsp;"},
      {"declared entity in text",
       docx_with_body("<!DOCTYPE w:document [<!ENTITY co \"ACME\">]>" + kOpen.substr(kOpen.find("<w:document")) +
                      p(r(t("&co;"))) + kClose),
       malformed, xml_error + "unknown entity &co;"},
      {"last w:p never closed", docx_with_body(kOpen + p(r(t("a"))) + "<w:p><w:r><w:t>b</w:t></w:r>"), malformed,
       xml_error + "unclosed tag <w:p>"},
      {"mismatched end tag", docx(p(r(t("a")) + "</w:r>")), malformed,
       xml_error + "Opening and ending tag mismatch: p line 2 and r"},
      {"invalid character reference", docx(p(r(t("&#0;")))), malformed,
       xml_error + "xmlParseCharRef: invalid xmlChar value 0"},
      {"nesting past the reader's depth limit",
       docx(p(r(t("a"))) + repeated("<w:x>", 300)),
       malformed, xml_error + "Excessive depth in document: 256 use XML_PARSE_HUGE option"},
      {"an element with more attributes than the reader takes",
       docx_with_body(tricky_body_then(crowded(1001))), malformed,
       xml_error + "an element carries more than 1000 attributes"},
      {"an entity that spells out more attributes than the reader takes",
       docx_with_body("<!DOCTYPE w:document [<!ENTITY e '" + crowded(1001) + "'>]>" +
                      kOpen.substr(kOpen.find("<w:document")) + p(r(t("a"))) + "&e;" + kClose),
       malformed, xml_error + "the document type declaration holds more than 1000 references and attribute values"},
      {"text past 4 MiB", docx(p(r(t(std::string(4 * 1024 * 1024 + 1, 'a')))), 0), refusal::TextTooLarge{4},
       "the text passed 4 MiB while being read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    expect_refused(read(c.file), c.refusal, c.detail);
  }
}

// The counterpart to the refusal at 1001: the limit itself is still accepted.
TEST(DocxReader, ElementWithAsManyAttributesAsTheReaderTakesIsRead) {
  const auto doc = read(docx_with_body(tricky_body_then(crowded(1000))));
  ASSERT_TRUE(doc) << doc.error().describe();
  // This is the text of the two w:t elements in the prefix, one after the other. The quotes from
  // the comments, the attribute values and the declaration must not appear in it.
  EXPECT_EQ(doc->text, "it's \"' \" <x a=\"");
}

// An entity in a w:t is refused, but one outside it is no document text and is passed over.
// Reading /dev/zero would never reach an end, so a reader that fetched the entity could not return
// this result.
TEST(DocxReader, EntitiesAreNeitherExpandedNorFetched) {
  struct Case {
    const char* name;
    std::string doctype;
    std::string body;
  };
  const Case cases[] = {
      {"external entity outside text", "<!DOCTYPE w:document [<!ENTITY ext SYSTEM \"/dev/zero\">]>",
       p(r(t("Anna"))) + "<w:x>&ext;</w:x>"},
      {"external DTD", "<!DOCTYPE w:document SYSTEM \"http://127.0.0.1:9/x.dtd\">", p(r(t("Anna")))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto doc = read(docx_with_body(c.doctype + kOpen.substr(kOpen.find("<w:document")) + c.body + kClose));
    ASSERT_TRUE(doc) << doc.error().describe();
    EXPECT_EQ(doc->text, "Anna");
  }
}

// The first entity holds 10 characters and each of the nine that follow repeats the one before it
// ten times, so &a9; would expand to 10^10 characters. Any refusal of the document will do here:
// the reason is not compared.
TEST(DocxReader, EntityExpansionBombIsRefused) {
  std::string doctype = "<!DOCTYPE w:document [<!ENTITY a0 \"aaaaaaaaaa\">";
  for (int i = 1; i < 10; ++i) {
    doctype += "<!ENTITY a" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) doctype += "&a" + std::to_string(i - 1) + ";";
    doctype += "\">";
  }
  doctype += "]>";
  const auto doc =
      read(docx_with_body(doctype + kOpen.substr(kOpen.find("<w:document")) + p(r(t("&a9;"))) + kClose));
  ASSERT_FALSE(doc);
  EXPECT_TRUE(doc.error().get_if<api_error::DocumentRefused>());
}

TEST(DocxReader, ContainerRefusalsPassUnchanged) {
  ZipBuilder zip;
  zip.add("word/document.xml", "x");
  // Bit 0 of a zip entry's flags marks it as encrypted. The content "x" is no XML, so the expected
  // message also shows that the container is judged before the body is parsed.
  zip.entries[0].flags = 1;
  expect_refused(read(zip.build()), refusal::EncryptedPdf{},
                 "«\u2068word/document.xml\u2069» inside this file is password-protected");
}

TEST(DocxReader, ReadPastTheAllowanceIsRefused) {
  const std::string file = docx(p(r(t("Anna"))));
  ManualClock clock;
  ReadBudget budget(clock, file.size());
  // Must come after the budget is made, because the budget takes its starting time then. Advancing
  // the clock earlier would only move the start.
  clock.advance(std::chrono::seconds(21));
  expect_refused(read_docx(as_bytes(file), budget), refusal::TookTooLong{20000},
                 "reading this document passed 20000 ms");
}

// A clock that moves by a step every time it is read.
class CreepingClock final : public Clock {
public:
  explicit CreepingClock(std::chrono::milliseconds step) : step_(step) {}
  std::chrono::steady_clock::time_point monotonic_now() const override {
    // Counts the reading before returning, so the first call already gives one step and not zero.
    // The fields are mutable because the interface declares this method const.
    ++readings_;
    now_ += step_;
    return now_;
  }
  // The other two clocks stand still and are not counted, so readings covers the monotonic clock
  // alone.
  BootClock::time_point boot_now() const override { return {}; }
  std::uint64_t unix_now() const override { return 0; }
  int readings() const { return readings_; }

private:
  std::chrono::milliseconds step_;
  mutable std::chrono::steady_clock::time_point now_{};
  mutable int readings_ = 0;
};

std::string long_body() {
  // Repeats one short paragraph up to two million bytes and stores it uncompressed. The file is
  // then barely larger than its body, which lets the tests below estimate the number of checks
  // from the file size.
  std::string body;
  while (body.size() < 2'000'000) body += p(r(t("Anna Berg wohnt in Wien.")));
  return docx(body, 0);
}

// Checking too rarely would let a long read overrun its allowance unnoticed, and checking too
// often would cost time, so the count is bounded from both sides.
TEST(DocxReader, LongBodyChecksTheTimeAboutEveryFiftyThousandBytes) {
  const std::string file = long_body();
  // Some forty steps of a millisecond stay far below the allowance of 20 seconds, so the read
  // finishes and all of its checks are counted.
  CreepingClock clock(std::chrono::milliseconds(1));
  ReadBudget budget(clock, file.size());
  ASSERT_TRUE(read_docx(as_bytes(file), budget));
  // A little over 2,000,000 bytes give 40, so between 38 and 44 readings pass. The slack leaves
  // room for the reading at the start and for checks outside the body.
  const int per_50k = static_cast<int>(file.size() / 50'000);
  EXPECT_GE(clock.readings(), per_50k - 2);
  EXPECT_LE(clock.readings(), per_50k + 4);
}

TEST(DocxReader, LongBodyPastTheAllowanceIsRefusedMidway) {
  const std::string file = long_body();
  // At one second a reading, the check that sees 20 seconds elapsed still passes and the next one,
  // at 21, refuses. That is about 21 * 50,000 bytes into the body, roughly half of it, so the rest
  // is never read.
  CreepingClock clock(std::chrono::seconds(1));
  ReadBudget budget(clock, file.size());
  expect_refused(read_docx(as_bytes(file), budget), refusal::TookTooLong{20000},
                 "reading this document passed 20000 ms");
  EXPECT_EQ(clock.readings(), 22);  // the start, then 21 checks of one second each
}

}  // namespace
}  // namespace quillet
