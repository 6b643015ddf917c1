// What a selection is before anything is protected: snapped to whole words,
// blank or not, protected already (wholly or only in places), standing on a token
// written in the text, the kind it would be protected as, which vault values
// share its text and how often it occurs. The UI enables its protect action
// from this and protects with its kind. Changes nothing.
#pragma once

#include "types/api_error.h"
#include "types/kinds.h"
#include "types/span.h"
#include "text/word_search.h"
#include "ops/store.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

inline constexpr std::string_view kNoSuchRequest = "that selection lands in a request this session does not have";

struct SelectionView {
  bool blank = false;
  Kind kind = Kind::Custom;
  std::uint32_t occurrences = 0;         // whole-word places of the text on its side
  std::vector<std::string> tokens;       // when protections cover the selection
  std::optional<Source> source;          // their one source
  std::string reason;                    // their one reason
  std::vector<std::string> holders;      // of the vault values with this spelling
  std::vector<Span> protected_spans;     // when protections cut the selection
  Span span;                             // snapped, units of the combined text
  std::optional<Span> word_before;
  bool on_token = false;
  bool operator==(const SelectionView&) const = default;
};

// Whether places that overlap [s, e) of the text, sorted by start, cover it:
// at least one, each inside it, and nothing but white space beside them.
bool places_cover(std::string_view text, ByteSpan selection, const std::vector<ByteSpan>& sorted);

Result<SelectionView> inspect_selection(StoreSlot& slot, std::uint32_t session, Span selection);

}  // namespace quillet
