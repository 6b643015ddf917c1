// The object layer of the PDF reader. The reader is textual: it never reads
// the cross-reference data or a stream's /Length, but finds objects by their
// "obj" and "endobj" keywords, so damaged and rewritten files read alike.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "types/api_error.h"

namespace quillet {
class ReadBudget;
}

namespace quillet::pdf {

struct PdfObject {
  // The body before "stream", as normalised text (see normalize_dictionary).
  std::string dictionary;
  // The raw stream data, pointing into the file's bytes, which outlive the
  // table. Absent for objects without a stream and for packed objects.
  std::optional<std::string_view> stream;
};

// One number names one object; the last definition in the file wins.
using PdfObjects = std::map<std::uint32_t, PdfObject>;

Result<void> check_pdf_header(std::string_view bytes);
Result<PdfObjects> scan_pdf_objects(std::string_view bytes, ReadBudget& budget);
bool pdf_is_encrypted(std::string_view bytes, const PdfObjects& objects);

// Object `number`, or nullptr when it is not stored.
const PdfObject* find_object(const PdfObjects& objects, std::uint32_t number);

}  // namespace quillet::pdf
