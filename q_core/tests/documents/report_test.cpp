/*
 * Compares the plain-text document report with its expected wording, down to the spaces.
 * import_report takes either an imported session, whose facts it gets from a lookup function, or a
 * refused file, which brings its own name, size and refusal. Both kinds of report share the same
 * head, which contains the build stamp. The remaining tests cover the parts that feed those lines:
 * the stamp, the extension label and the counts for each kind.
 */
#include "documents/report.h"

#include "documents/core_version.h"
#include "ops/document/document_report_lines.h"

#include <gtest/gtest.h>


namespace quillet {
namespace {

const std::string kHead = "Quillet \u2014 document report\nbuild       " + std::string(core_version()) + "\n";

// Builds a lookup that knows a single session. The lambda copies the number and the facts, so it
// stays valid after the arguments are gone, and another number gives nullopt, which import_report
// turns into InvalidSession.
DocumentFactsLookup only(std::uint32_t session, DocumentFacts facts) {
  return [=](std::uint32_t n) -> std::optional<DocumentFacts> {
    if (n == session) return facts;
    return std::nullopt;
  };
}

// An empty string fails, so a missing version or commit cannot pass as well formed.
bool all_of(std::string_view s, std::string_view allowed) {
  return !s.empty() && s.find_first_not_of(allowed) == std::string_view::npos;
}

TEST(CoreVersion, IsNameVersionDateAndCommit) {
  const std::string_view stamp = core_version();
  SCOPED_TRACE(stamp);
  const std::string_view dot = " \u00B7 ";
  const std::size_t first = stamp.find(dot);
  // Both separators must be found before the cuts below, because their positions are used in the
  // arithmetic for substr.
  ASSERT_NE(first, std::string_view::npos);
  const std::size_t second = stamp.find(dot, first + dot.size());
  ASSERT_NE(second, std::string_view::npos);
  const std::string_view name_version = stamp.substr(0, first);
  const std::string_view date = stamp.substr(first + dot.size(), second - first - dot.size());
  const std::string_view commit = stamp.substr(second + dot.size());
  ASSERT_TRUE(name_version.starts_with("q_core "));
  // "q_core " is 7 characters long, so the version starts at index 7.
  EXPECT_TRUE(all_of(name_version.substr(7), "0123456789."));
  ASSERT_EQ(date.size(), 10u);
  EXPECT_TRUE(all_of(date.substr(0, 4), "0123456789") && date[4] == '-' && date[7] == '-');
  EXPECT_TRUE(all_of(commit, "0123456789abcdef") || commit == "unknown");
  // Holds for both forms, since "unknown" also has 7 letters.
  EXPECT_EQ(commit.size(), 7u);
}

TEST(ImportReport, ReportsAnOpenDocumentByteForByte) {
  // A PDF of 180,000 bytes, 3 pages, two protected names, one protected e-mail
  // address and one name still waiting.
  Bench bench;
  // Must match the session number asked for below, or the lookup finds nothing.
  bench.number = 5;
  bench.name = "C:\\Users\\anna\\Vertrag 2024.pdf";
  bench.kind = DocumentKind::Pdf;
  bench.file_size = 180000;
  bench.pages = 3;
  // Gives 7 words, with the address counted as one. The 39 characters include both form feeds and
  // the final line feed: 9 + 1 + 11 + 1 + 16 + 1.
  bench.text = "Anna Berg\fschreibt an\fa@b.de und Berta\n";
  bench.protections = {{"t1", 0, 4}, {"t2", 5, 9}, {"t3", 24, 30}};
  bench.findings = {{.state = MarkState::Protected, .kind = Kind::Person},
                    {.state = MarkState::Protected, .kind = Kind::Email},
                    {.state = MarkState::Protected, .kind = Kind::Person},
                    {.state = MarkState::Suggested, .kind = Kind::Person}};
  const auto report = import_report(ImportedSubject{5}, only(5, document_report_lines(bench)));
  ASSERT_TRUE(report.has_value());
  // Only the extension of the path appears, so neither the folder nor the file name reaches the
  // report. 180000 / 1024 is 175.78, which is cut to 175 KiB.
  EXPECT_EQ(*report, kHead +
                         "file        .pdf\n"
                         "size        175 KiB\n"
                         "kind        Pdf\n"
                         "pages       3\n"
                         "words       7\n"
                         "characters  39\n"
                         "readable    100%\n"
                         "protected   3    (Person \u00D72, Email \u00D71)\n"
                         "waiting     1    (Person \u00D71)\n"
                         "tokens      3\n");
}

TEST(ImportReport, WritesAnEmptyCountLineWithoutFindings) {
  DocumentFacts facts;
  facts.name = "notes.txt";
  const auto report = import_report(ImportedSubject{1}, only(1, facts));
  ASSERT_TRUE(report.has_value());
  // The four spaces after each 0 stay even when no kinds follow, so the expected text ends its
  // lines in spaces.
  EXPECT_NE(report->find("\nprotected   0    \nwaiting     0    \n"), std::string::npos) << *report;
}

TEST(ImportReport, RefusesADocumentThatIsNotOpen) {
  const auto report = import_report(ImportedSubject{2}, only(1, DocumentFacts{}));
  ASSERT_FALSE(report.has_value());
  EXPECT_TRUE(report.error().is<api_error::InvalidSession>());
}

TEST(ImportReport, ReportsARefusedDocument) {
  struct Case {
    const char* file;
    std::uint32_t bytes;
    Refusal refusal;
    const char* lines;
  };
  // Extensions are put in lower case and sizes are cut to whole KiB, so 1023 bytes print as 0. A
  // refusal with fields prints them by name, and one without fields prints its name alone.
  const Case cases[] = {
      {"Vertrag.DOCX", 2048, refusal::TooManyParts{600, 512},
       "file        .docx\nsize        2 KiB\nrefused     TooManyParts { parts: 600, limit: 512 }\n"},
      {"scan.pdf", 1023, refusal::EncryptedPdf{}, "file        .pdf\nsize        0 KiB\nrefused     EncryptedPdf\n"},
      {"a.txt", 4096, refusal::UnsupportedEncoding{0, 0},
       "file        .txt\nsize        4 KiB\nrefused     UnsupportedEncoding { page: 0, readable_percent: 0 }\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const auto report = import_report(RefusedSubject{c.file, c.bytes, c.refusal}, only(1, DocumentFacts{}));
    ASSERT_TRUE(report.has_value());
    EXPECT_TRUE(report->starts_with(kHead));
    EXPECT_EQ(report->substr(kHead.size()), c.lines);
  }
}

TEST(FileExtensionLabel, TakesTheLastExtensionOfTheBaseName) {
  struct Case {
    const char* name;
    const char* label;
  };
  // Both slash and backslash end a folder, so a dot in "dir.d" does not count. A leading dot, a
  // trailing dot or an overlong ending gives no extension, while 8 characters still pass. Lower
  // case also applies beyond ASCII. The literal is split after \x9C because the "b" that follows
  // would be read as another hex digit.
  const Case cases[] = {
      {"C:\\Users\\x\\report", "(no extension)"},
      {".profile", "(no extension)"},
      {"a.verylongext", "(no extension)"},
      {"a.12345678", ".12345678"},
      {"notes.tar.gz", ".gz"},
      {"trailing.", "(no extension)"},
      {"dir.d/file", "(no extension)"},
      {"C:\\x.y\\Vertrag.PDF", ".pdf"},
      {"\xC3\x9C" "bersicht.\xC3\x84\xC3\x96", ".\xC3\xA4\xC3\xB6"},
      {"", "(no extension)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(file_extension_label(c.name), c.label);
  }
}

TEST(KindCountsText, SortsByCountThenName) {
  struct Case {
    const char* name;
    KindCounts counts;
    std::string text;
  };
  // Higher counts come first and equal counts go by name, so Email precedes Person at 2 each
  // although it is given second.
  const Case cases[] = {
      {"empty", {}, ""},
      {"equal counts by name", {{"Person", 2}, {"Email", 2}}, "(Email \u00D72, Person \u00D72)"},
      {"highest first", {{"Address", 1}, {"Iban", 5}, {"Person", 2}}, "(Iban \u00D75, Person \u00D72, Address \u00D71)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(kind_counts_text(c.counts), c.text);
  }
}

}  // namespace
}  // namespace quillet
