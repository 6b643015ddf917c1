// Pages per second of the PDF reader against pdftotext on the same 30- and
// 300-page files (made by `scripts/make-pdf-fixtures --bench`), and the time
// the reader takes on hostile pages it must refuse or read quickly.
#include "documents/pdf/pdf_reader.h"
#include "platform/clock.h"

#include "bench_files.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using quillet::bench::bytes_of;
using quillet::bench::slurp;
using quillet::ManualClock;
using quillet::ReadBudget;

// Times read_pdf_text on prepared files and on PDFs assembled here in memory, with the pdftotext
// program as a yardstick for the prepared ones. The assembled PDFs have no cross-reference table
// and no stream lengths, so the reader must find objects and stream ends by itself. Each read gets
// a new clock and a new budget made from the file's size, so nothing spent in one iteration
// carries over to the next.
std::string bench_file(int pages) {
  return std::string(QUILLET_SOURCE_DIR) + "/build/pdf-bench/pages-" + std::to_string(pages) + ".pdf";
}

void BM_Reader(benchmark::State& state) {
  const int pages = static_cast<int>(state.range(0));
  const std::string file = slurp(bench_file(pages));
  if (file.empty()) {
    state.SkipWithError("no bench file: run scripts/make-pdf-fixtures --bench");
    return;
  }
  for (auto _ : state) {
    ManualClock clock;
    ReadBudget budget(clock, file.size());
    auto doc = quillet::read_pdf_text(bytes_of(file), budget);
    // A document with the wrong number of pages counts as a failure, since a reader that skips
    // pages would look fast.
    if (!doc || doc->pages != static_cast<std::uint32_t>(pages)) {
      state.SkipWithError("the bench file did not read");
      return;
    }
    benchmark::DoNotOptimize(doc);
  }
  // The library multiplies this value by the iterations and divides by the time: 300 pages read 10
  // times in 2 seconds show as 1,500 pages per second.
  state.counters["pages"] = benchmark::Counter(static_cast<double>(pages),
                                               benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Reader)->Arg(30)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime();

// pdftotext as a separate process, start-up included, as a user would run it.
void BM_Pdftotext(benchmark::State& state) {
  const int pages = static_cast<int>(state.range(0));
  const std::string path = bench_file(pages);
  // The file is read here only to learn that it exists and is not empty; pdftotext opens it again
  // by its path.
  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0 || slurp(path).empty()) {
    state.SkipWithError("pdftotext or the bench file is missing");
    return;
  }
  // The lone dash sends the text to standard output, which is then discarded, so no output file is
  // written.
  const std::string command = "pdftotext -enc UTF-8 '" + path + "' - >/dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("pdftotext failed");
      return;
    }
  }
  state.counters["pages"] = benchmark::Counter(static_cast<double>(pages),
                                               benchmark::Counter::kIsIterationInvariantRate);
}
// Wall time matters here: the work happens in a child process, which this process's own CPU time
// would leave out.
BENCHMARK(BM_Pdftotext)->Arg(30)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime();

// Objects 1 to 4 are the catalog, page tree, page and content, so objects in extra need numbers
// from 5 up. The resources go in as they are and must be a whole dictionary, such as "<<>>".
std::string one_page(const std::string& content, const std::string& resources, const std::string& extra) {
  return "%PDF-1.7\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
         "2 0 obj<</Type/Pages/Kids[3 0 R]>>endobj\n"
         "3 0 obj<</Type/Page/Resources" + resources + "/Contents 4 0 R>>endobj\n"
         "4 0 obj<<>>stream\n" + content + "\nendstream endobj\n" + extra + "%%EOF\n";
}

// A page of 8 MiB of content made of names: each name looks at what follows
// it once, so this is one pass.
void BM_HostileDenseNames(benchmark::State& state) {
  // Each round adds 16 bytes, so the loop stops at exactly 8,388,544 bytes, which is 4,194,272
  // names. The 64 bytes held back leave room for the 18-byte tail below within 8 MiB.
  std::string content;
  while (content.size() < 8 * 1024 * 1024 - 64) content += "/a/b/c/d/e/f/g/h";
  // Makes the last name the operand of a font selection and then shows one string, so the page
  // ends in real text operators.
  content += " 1 Tf BT (x) Tj ET";
  const std::string file = one_page(content, "<<>>", "");
  for (auto _ : state) {
    ManualClock clock;
    ReadBudget budget(clock, file.size());
    // The result is not checked, so a refusal is timed just like a successful read.
    benchmark::DoNotOptimize(quillet::read_pdf_text(bytes_of(file), budget));
  }
}
BENCHMARK(BM_HostileDenseNames)->Unit(benchmark::kMillisecond);

// 20 000 fonts sharing one ToUnicode map of 60 000 entries on each of 50
// pages: the map is unpacked and parsed once per read.
void BM_HostileFontsSharingOneMap(benchmark::State& state) {
  std::string cmap = "beginbfchar";
  // The highest code is 59,999, or EA5F, so four hex digits are enough. Targets repeat after
  // 20,480 entries and stay between 4E00 and 9DFF.
  for (int code = 0; code < 60'000; ++code) {
    char entry[32];
    std::snprintf(entry, sizeof entry, " <%04X> <%04X>", code, 0x4E00 + code % 0x5000);
    cmap += entry;
  }
  cmap += " endbfchar";
  // compressBound gives the worst case for the buffer; compress then stores the real length in
  // packed_size, and the string is trimmed to it.
  uLongf packed_size = compressBound(static_cast<uLong>(cmap.size()));
  std::string packed(packed_size, '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &packed_size,
           reinterpret_cast<const Bytef*>(cmap.data()), static_cast<uLong>(cmap.size()));
  packed.resize(packed_size);
  std::string fonts = "<<";
  // Object 9 is the shared map, 8 the shared font dictionary, 100 to 20,099 the fonts and 30,000
  // to 30,049 the pages. These ranges must not overlap when the counts change.
  std::string objects = "9 0 obj<</Filter/FlateDecode>>stream\n" + packed + "\nendstream endobj\n";
  for (int i = 0; i < 20'000; ++i) {
    fonts += "/F" + std::to_string(i) + " " + std::to_string(100 + i) + " 0 R";
    objects += std::to_string(100 + i) + " 0 obj<</Type/Font/Subtype/Type0/ToUnicode 9 0 R>>endobj\n";
  }
  fonts += ">>";
  objects += "8 0 obj" + fonts + "endobj\n";
  std::string file = "%PDF-1.7\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n2 0 obj<</Type/Pages/Kids[";
  for (int p = 0; p < 50; ++p) file += std::to_string(30'000 + p) + " 0 R ";
  // Each page shows the codes 0041 and 0042 in font F7, which the map sends to 4E41 and 4E42.
  file += "]>>endobj\n4 0 obj<<>>stream\nBT /F7 1 Tf <00410042> Tj ET\nendstream endobj\n" + objects;
  for (int p = 0; p < 50; ++p)
    file += std::to_string(30'000 + p) + " 0 obj<</Type/Page/Resources<</Font 8 0 R>>/Contents 4 0 R>>endobj\n";
  for (auto _ : state) {
    ManualClock clock;
    ReadBudget budget(clock, file.size());
    auto doc = quillet::read_pdf_text(bytes_of(file), budget);
    if (!doc) {
      state.SkipWithError(doc.error().describe().c_str());
      return;
    }
    benchmark::DoNotOptimize(doc);
  }
}
BENCHMARK(BM_HostileFontsSharingOneMap)->Unit(benchmark::kMillisecond);

// Pages that inherit one large set of resources: 2,000 fonts and 2,000 forms
// named on the page tree's root, each page selecting a font and drawing a
// form. What is read from the shared resources is read once, so 4 times the
// pages take 4 times as long, however large the resources are.
std::string pages_inheriting_resources(int pages) {
  // Fonts take object numbers from 10,000 and forms from 20,000, so this count must stay at or
  // below 10,000 to keep them apart.
  constexpr int kShared = 2'000;
  std::string fonts = "<<";
  std::string forms = "<<";
  std::string objects;
  for (int i = 0; i < kShared; ++i) {
    const std::string font = std::to_string(10'000 + i);
    const std::string form = std::to_string(20'000 + i);
    fonts += "/F" + std::to_string(i) + " " + font + " 0 R";
    forms += "/X" + std::to_string(i) + " " + form + " 0 R";
    objects += font + " 0 obj<</Type/Font/Subtype/Type1/BaseFont/Helvetica/FirstChar 32/LastChar 126"
                      "/Widths[278 278 355 556 556 889 667 191 333 333]>>endobj\n";
    // The form has no resources of its own; the F1 it selects is defined only in the set on the
    // page tree's root.
    objects += form + " 0 obj<</Type/XObject/Subtype/Form/BBox[0 0 100 100]>>stream\n"
                      "BT /F1 10 Tf 0 0 Td (form " + std::to_string(i) + ") Tj ET\nendstream endobj\n";
  }
  // Both dictionary strings are still open here: the first ">>" closes the fonts, and the ">>>>"
  // closes the forms and then the resources.
  std::string file = "%PDF-1.7\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n2 0 obj<</Type/Pages/Resources<</Font" +
                     fonts + ">>/XObject" + forms + ">>>>/Kids[";
  for (int p = 0; p < pages; ++p) file += std::to_string(100'000 + p) + " 0 R ";
  file += "]/Count " + std::to_string(pages) + ">>endobj\n" + objects;
  for (int p = 0; p < pages; ++p) {
    const std::string page = std::to_string(100'000 + p);
    // Page index 0 selects F0, shows "Page 1 of the letter" and draws X0. The remainder wraps at
    // 2,000, so with up to 2,000 pages each one uses a different font and form.
    const std::string content = "BT /F" + std::to_string(p % kShared) + " 12 Tf 72 700 Td (Page " +
                                std::to_string(p + 1) + " of the letter) Tj ET /X" +
                                std::to_string(p % kShared) + " Do";
    file += page + " 0 obj<</Type/Page/Parent 2 0 R/Contents " + std::to_string(200'000 + p) + " 0 R>>endobj\n";
    file += std::to_string(200'000 + p) + " 0 obj<<>>stream\n" + content + "\nendstream endobj\n";
  }
  return file + "%%EOF\n";
}

void BM_PagesInheritingLargeResources(benchmark::State& state) {
  const int pages = static_cast<int>(state.range(0));
  const std::string file = pages_inheriting_resources(pages);
  for (auto _ : state) {
    ManualClock clock;
    ReadBudget budget(clock, file.size());
    auto doc = quillet::read_pdf_text(bytes_of(file), budget);
    if (!doc || doc->pages != static_cast<std::uint32_t>(pages)) {
      // The error is read only when there is no document; a document with the wrong page count has
      // none to describe.
      state.SkipWithError(doc ? "pages were lost" : doc.error().describe().c_str());
      return;
    }
    benchmark::DoNotOptimize(doc);
  }
  state.counters["pages"] = benchmark::Counter(static_cast<double>(pages),
                                               benchmark::Counter::kIsIterationInvariantRate);
}
// The two sizes differ by a factor of four, so a clearly lower page rate at 1,000 than at 250
// would show that the cost per page grows with the document.
BENCHMARK(BM_PagesInheritingLargeResources)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
