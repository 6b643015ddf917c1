// The one entry through which a document's bytes become text: the limits that
// hold for every kind, then the reader of its kind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "types/api_error.h"
#include "types/kinds.h"
#include "documents/limit/document_limit.h"
#include "documents/reading_frame.h"
#include "platform/clock.h"

namespace quillet {

// Refuses files over 25 MiB, empty files, more than 2000 pages and, unless
// allowed, Arabic text stored mostly in presentation forms.
Result<ReadDocument> read_document(std::span<const std::byte> bytes, DocumentKind kind,
                                   bool allow_display_forms, const Clock& clock = system_clock());

struct DisplayFormShare {
  bool too_many = false;
  std::uint32_t percent = 0;  // presentation forms among the Arabic-script characters
};

// Arabic in presentation forms was read in drawing order, not writing order.
DisplayFormShare display_form_share(std::string_view text);

// The textInDisplayForms refusal of a text with too many display forms.
Result<void> refuse_display_forms(std::string_view text);

}  // namespace quillet
