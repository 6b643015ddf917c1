// The reader of plain text: txt, md and csv files, and text pasted by the user.
#pragma once

#include "types/api_error.h"
#include "documents/reading_frame.h"

#include <span>

namespace quillet {

// The text is the file's text without a leading byte-order mark. Paragraphs
// are split at "\n\n" and pages at form feeds; paragraph numbers start again
// on each page. Refuses text that is not UTF-8.
Result<ReadDocument> read_plain_text(std::span<const std::byte> bytes, ReadBudget& budget);

}  // namespace quillet
