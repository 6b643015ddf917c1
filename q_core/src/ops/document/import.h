// Giving an open document its text: a file read by its kind, or a text taken
// as plain text. Either replaces what the document held (its token table,
// request and counters stay, so a value protected before gets its old token
// again), scans it at once, keeps it in its conversation and returns the view.
#pragma once

#include "types/api_error.h"
#include "types/kinds.h"
#include "ops/document/document_views.h"
#include "ops/store.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quillet {

// The file is read outside the locks; a refusal of the reader changes nothing.
Result<DocumentView> import_document(StoreSlot& slot, std::uint32_t number, std::string name,
                                     std::span<const std::byte> bytes, DocumentKind kind);

// A blank text is taken as it stands; any other is read as plain text and
// refused when its Arabic is mostly in display forms.
Result<DocumentView> import_text(StoreSlot& slot, std::uint32_t number, std::string_view text);

// The scan every import ends with: nothing to scan is no failure. True when
// the scanned document was also persisted without a fault, so it stands kept.
Result<bool> scan_after_import(StoreSlot& slot, std::uint32_t number);

}  // namespace quillet
