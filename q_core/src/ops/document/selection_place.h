// Where a selection of an open document lands. The UI selects in one text,
// the document followed by the request line and the request, but the two
// parts are protected apart: a selection lies wholly in one of them, and one
// that starts in the document and runs over the line is refused.
#pragma once

#include "types/api_error.h"
#include "types/span.h"
#include "text/word_search.h"
#include "ops/bench.h"
#include "ops/store.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillet {

inline constexpr std::string_view kCrossesRequestLine =
    "a selection may not cross the \u00AB--- Request ---\u00BB line: the document and the request are "
    "one text and two things, and a token over the line would change how both of them read";
inline constexpr std::string_view kOffCharacterBoundary = "the selection is not on a character boundary";

// "empty or reversed selection (start..end)", the span as given.
ApiError empty_or_reversed(Span span);

// The part a selection lies in, with byte offsets relative to that part.
struct SelectionPlace {
  bool in_request = false;
  std::size_t start = 0;
  std::size_t end = 0;
  bool operator==(const SelectionPlace&) const = default;
};

Result<SelectionPlace> locate_selection(const Bench& bench, Span span);
Result<SelectionPlace> locate_selection_locked(StoreSlot& slot, std::uint32_t number, Span span);

// A selection widened to whole words in its part; one that snapping would
// leave empty stays as selected.
struct SnappedSelection {
  bool in_request = false;
  ByteSpan range;  // bytes of the part it lies in
  Span span;               // UTF-16 units of the combined text
  bool operator==(const SnappedSelection&) const = default;
};

Result<SnappedSelection> snap_selection_locked(StoreSlot& slot, std::uint32_t number, Span span);

// The span snapped to words in the combined text as one text, with no
// request-line rule; kept as given when snapping leaves nothing.
Result<Span> snap_in_combined_locked(StoreSlot& slot, std::uint32_t number, Span span);

// The byte range of the document text that a span of units selects, when it
// is a real range of it: conversion failures pass through, and a range that
// runs past the text or cuts a character is off the character boundaries.
Result<ByteSpan> document_range(const Bench& bench, Span span);

// The token text written in the combined text under the span, if any.
Result<std::optional<std::string>> token_under_selection_locked(StoreSlot& slot, std::uint32_t number,
                                                                Span span);

}  // namespace quillet
