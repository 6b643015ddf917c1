// How long the document readers take on the largest inputs their limits let
// through, and on hostile containers they must refuse quickly.
#include "documents/docx/docx_reader.h"
#include "documents/plain_text.h"
#include "documents/zip/zip_reader.h"
#include "platform/clock.h"

#include "bench_files.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using quillet::bench::bytes_of;
using quillet::ManualClock;
using quillet::ReadBudget;

// Loads a sample file by its path below the fixtures directory of the source tree, so the working
// directory does not matter. A file that cannot be opened gives an empty vector and no error, and
// the benchmark would then time an empty input.
std::vector<std::byte> fixture(const std::string& relative) {
  std::ifstream in(std::string(QUILLET_SOURCE_DIR) + "/q_core/tests/fixtures/documents/" + relative,
                   std::ios::binary);
  const std::vector<char> chars((std::istreambuf_iterator<char>(in)), {});
  // std::byte has no implicit conversion from char, so the bytes are cast one at a time.
  std::vector<std::byte> out(chars.size());
  for (std::size_t i = 0; i < chars.size(); ++i) out[i] = static_cast<std::byte>(chars[i]);
  return out;
}

// Just under 4 MiB of German prose with paragraphs and pages.
std::string plain_text() {
  const std::string paragraph =
      "Frau Ayşe Öztürk wohnt in der Lindenstraße 5 in Berlin und zahlt 850 Euro Miete.\n\n";
  std::string text;
  // The extra 1 keeps room for a form feed after the paragraph, so the text stays below 4 MiB
  // either way.
  while (text.size() + paragraph.size() + 1 < 4 * 1024 * 1024) {
    text += paragraph;
    if (text.size() % 50 == 0) text += '\f';
  }
  return text;
}

// A body part of about 7 MiB: short paragraphs of split runs.
std::string docx_body() {
  std::string xml =
      "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>";
  // Three runs to a paragraph, with an entity, a preserved space and a tab among them.
  const std::string paragraph =
      "<w:p><w:pPr><w:pStyle w:val=\"Standard\"/></w:pPr><w:r><w:rPr><w:b/></w:rPr><w:t>Anna</w:t></w:r>"
      "<w:r><w:t xml:space=\"preserve\"> Berg &amp; Partner, </w:t></w:r><w:r><w:tab/><w:t>Wien</w:t></w:r></w:p>";
  while (xml.size() < 7 * 1024 * 1024) xml += paragraph;
  return xml + "</w:body></w:document>";
}

// The slowest body the attribute limit lets through: about 8 MiB of elements
// that each carry 1000 attributes, which libxml2 checks pairwise.
std::string crowded_docx_body() {
  std::string element = "<w:x";
  // The names run from a0 to a999 because XML forbids the same attribute twice on an element. One
  // element comes to 7,896 bytes, so a little over 1,060 of them fit.
  for (int i = 0; i < 1000; ++i) element += " a" + std::to_string(i) + "=\"\"";
  element += "/>";
  std::string xml =
      "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
      "<w:p><w:r><w:t>Anna</w:t></w:r></w:p>";
  while (xml.size() + element.size() < 8 * 1024 * 1024 - 64) xml += element;
  // The 64 bytes held back in the loop cover these 22 bytes of closing tags, so the whole body
  // ends below 8 MiB.
  return xml + "</w:body></w:document>";
}

void BM_PlainTextNearTheLimit(benchmark::State& state) {
  const std::string text = plain_text();
  for (auto _ : state) {
    // Clock and budget are made anew for each pass, so nothing spent by one read carries over to
    // the next.
    ManualClock clock;
    ReadBudget budget(clock, text.size());
    benchmark::DoNotOptimize(quillet::read_plain_text(bytes_of(text), budget));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PlainTextNearTheLimit)->Unit(benchmark::kMillisecond);

// Takes the XML itself, so unpacking a container is not part of the time. The body is built once,
// before the timed loop.
void BM_DocxBody(benchmark::State& state, std::string (*make_body)()) {
  const std::string xml = make_body();
  for (auto _ : state) {
    ManualClock clock;
    ReadBudget budget(clock, xml.size());
    benchmark::DoNotOptimize(quillet::read_docx_body(xml, budget));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * xml.size()));
}
BENCHMARK_CAPTURE(BM_DocxBody, seven_mebibytes, docx_body)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DocxBody, crowded_elements, crowded_docx_body)->Unit(benchmark::kMillisecond);

// The whole road from the packed file, unlike BM_DocxBody; the budget is given the packed size.
void BM_DocxFromPythonDocx(benchmark::State& state) {
  const auto file = fixture("docx/python-docx.docx");
  for (auto _ : state) {
    ManualClock clock;
    ReadBudget budget(clock, file.size());
    benchmark::DoNotOptimize(quillet::read_docx(file, budget));
  }
}
BENCHMARK(BM_DocxFromPythonDocx)->Unit(benchmark::kMicrosecond);

// Hostile containers: each is refused or read without unpacking much.
void BM_HostileZip(benchmark::State& state, const char* name) {
  const auto file = fixture(std::string("zip/") + name);
  // The result is only kept from being optimised away, not checked: the figure tells how long the
  // answer took, not whether the file was refused.
  for (auto _ : state) benchmark::DoNotOptimize(quillet::read_zip(file, "word/document.xml"));
}
BENCHMARK_CAPTURE(BM_HostileZip, longest_comment, "longest-comment.zip")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HostileZip, too_many_parts, "too-many-parts.zip")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HostileZip, declared_bomb, "bomb.zip")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HostileZip, lying_bomb_unpacked, "lying-bomb.zip")->Unit(benchmark::kMicrosecond);

}  // namespace
