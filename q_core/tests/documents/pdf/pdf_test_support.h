// Builders of small PDFs for the PDF reader tests. The reader ignores the
// cross-reference data, so these files carry none.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "documents/reading_frame.h"
#include "types/api_error.h"

namespace quillet::test {

struct PdfPart {
  std::uint32_t number = 0;
  std::string dictionary;
  std::optional<std::string> stream;  // written between "stream" and "endstream"
};

// "%PDF-1.7", each part as "n 0 obj ... endobj", then "%%EOF".
std::string make_pdf(const std::vector<PdfPart>& parts);
std::string write_object(const PdfPart& part);

// zlib-wrapped DEFLATE, as /FlateDecode streams carry it.
std::string zlib_pack(std::string_view data);

// A one-font document: catalog 1, pages 2, one page per content stream
// (pages from 10, contents from 100), Helvetica as /F1 at object 3.
std::string simple_text_pdf(const std::vector<std::string>& page_contents);

// Sorted page counts and pdftotext output recorded by scripts/make-pdf-fixtures.
struct ToolExpectation {
  std::string name;
  std::uint32_t pages = 0;
};
std::vector<ToolExpectation> tool_expectations();

// The PDF at a path under the fixtures folder, read with a fresh budget.
Result<ReadDocument> read_pdf_fixture(const std::string& relative_path);

// The white-space separated words of a text.
std::vector<std::string> words_of(std::string_view text);

}  // namespace quillet::test
