// The reader of Word documents: the text of word/document.xml only.
#pragma once

#include "types/api_error.h"
#include "documents/reading_frame.h"

#include <cstddef>
#include <span>
#include <string_view>

namespace quillet {

// Keeps the text of the w:t elements in document order, "\n\n" between
// paragraphs, a tab for each w:tab and a line feed for each break. Page
// breaks (w:br of type page, w:lastRenderedPageBreak) count pages in the runs
// only. Headers, footers, notes and comments are not read.
Result<ReadDocument> read_docx(std::span<const std::byte> file, ReadBudget& budget);

// The same for the body part alone, once it is out of the container.
Result<ReadDocument> read_docx_body(std::string_view document_xml, ReadBudget& budget);

}  // namespace quillet
