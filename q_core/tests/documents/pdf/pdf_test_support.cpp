/*
 * Builds small PDFs in memory and reads stored ones for the PDF tests. Text pages become numbered
 * parts, each part is written as an object, and the objects are joined between a header and a
 * trailer. The fixture reader sets up a new clock and budget per call, so no counts carry over
 * from one document to the next.
 */
#include "documents/pdf/pdf_test_support.h"

#include "documents/document_test_support.h"
#include "documents/pdf/pdf_reader.h"
#include "support/fixture_file.h"

#include <zlib.h>

#include <sstream>
#include <stdexcept>

namespace quillet::test {

std::string write_object(const PdfPart& part) {
  std::string out = std::to_string(part.number) + " 0 obj\n" + part.dictionary;
  // An empty stream is still written with its keywords; a part without one is a bare dictionary.
  if (part.stream) out += "\nstream\n" + *part.stream + "\nendstream";
  out += "\nendobj\n";
  return out;
}

std::string make_pdf(const std::vector<PdfPart>& parts) {
  std::string out = "%PDF-1.7\n";
  for (const auto& part : parts) out += write_object(part);
  // The trailer names object 1 as the root, so the parts must include a catalog with that number.
  out += "trailer\n<</Root 1 0 R>>\n%%EOF\n";
  return out;
}

std::string zlib_pack(std::string_view data) {
  // compress2 takes size as the room available and sets it to the bytes written, hence the resize
  // below; without it the data would end in leftover NULs.
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()),
                9) != Z_OK)
    throw std::runtime_error("compress2 failed");
  out.resize(size);
  return out;
}

std::string simple_text_pdf(const std::vector<std::string>& page_contents) {
  std::vector<PdfPart> parts;
  std::string kids;
  // Pages are numbered from 10 and contents from 100, so up to 90 pages fit before the two ranges
  // meet.
  for (std::size_t i = 0; i < page_contents.size(); ++i) kids += std::to_string(10 + i) + " 0 R ";
  parts.push_back({1, "<< /Type /Catalog /Pages 2 0 R >>", {}});
  parts.push_back({2, "<< /Type /Pages /Kids [" + kids + "] /Count " +
                          std::to_string(page_contents.size()) + " >>", {}});
  parts.push_back({3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>", {}});
  for (std::size_t i = 0; i < page_contents.size(); ++i) {
    const auto page = static_cast<std::uint32_t>(10 + i);
    const auto content = static_cast<std::uint32_t>(100 + i);
    parts.push_back({page, "<< /Type /Page /Parent 2 0 R /Resources << /Font << /F1 3 0 R >> >> /Contents " +
                               std::to_string(content) + " 0 R >>", {}});
    parts.push_back({content, "<< /Length " + std::to_string(page_contents[i].size()) + " >>",
                     page_contents[i]});
  }
  return make_pdf(parts);
}

std::vector<ToolExpectation> tool_expectations() {
  std::vector<ToolExpectation> out;
  std::istringstream lines(testing::fixture_file("pdf/pages.txt"));
  ToolExpectation e;
  while (lines >> e.name >> e.pages) out.push_back(e);
  return out;
}

Result<ReadDocument> read_pdf_fixture(const std::string& relative_path) {
  const std::string bytes = testing::fixture_file(relative_path);
  ManualClock clock;
  ReadBudget budget(clock, bytes.size());
  return read_pdf_text(as_bytes(bytes), budget);
}

std::vector<std::string> words_of(std::string_view text) {
  std::vector<std::string> words;
  // A form feed is white space to the stream too, so page breaks vanish and texts compare equal
  // however they are paged.
  std::istringstream in{std::string(text)};
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

}  // namespace quillet::test
