// The PDF reader's entry: file structure first, then page by page into the
// document sink, refusing the whole document rather than half-reading it.
#pragma once

#include <cstddef>
#include <span>

#include "types/api_error.h"
#include "documents/reading_frame.h"

namespace quillet {

// Refuses encrypted files, pages whose fonts or filters it cannot read,
// pages under 80% decodable, and documents with no text on any page.
Result<ReadDocument> read_pdf_text(std::span<const std::byte> bytes, ReadBudget& budget);

}  // namespace quillet
