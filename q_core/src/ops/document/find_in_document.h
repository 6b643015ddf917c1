// The workspace's find box: every place of the document's own text where a
// word or phrase stands, and whether that place is already protected, waits
// for the user's word, or is in the clear. Changes nothing.
#pragma once

#include "types/api_error.h"
#include "types/kinds.h"
#include "types/span.h"
#include "ops/bench.h"
#include "ops/store.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

enum class FoundState : std::uint8_t { Protected, Waiting, Clear };

struct FoundPlace {
  Span span;  // UTF-16 units of the document's text
  FoundState state = FoundState::Clear;
  std::optional<std::string> token;  // of the covering protection
  std::optional<Span> cover;         // the whole covering protection or waiting finding
  Kind kind = Kind::Custom;          // custom while in the clear
  bool operator==(const FoundPlace&) const = default;
};

// Whole-word places of the trimmed text, in text order; a place counts as
// covered only when it lies wholly inside a protection or waiting finding,
// and a protection wins over a finding. The request is not searched.
Result<std::vector<FoundPlace>> find_in_bench(const Bench& bench, std::string_view text);

// One locked step; an unknown number is invalidSession even for a blank text.
Result<std::vector<FoundPlace>> find_in_document(StoreSlot& slot, std::uint32_t number,
                                                 std::string_view text);

}  // namespace quillet
