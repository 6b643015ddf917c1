// Identifiers found by their published check rules: the runner cuts a text's
// words into candidates, longest first, and a check decides whether one is an
// identifier of its type and how sure that is.
#pragma once

#include "types/kinds.h"
#include "scanner/scan_records.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

struct IdCandidate {
  std::string compact;                // cores joined, "-" "." "/" removed
  std::vector<std::uint64_t> groups;  // letters and digits per piece
  // The words before it on its line, nearest first, lower case; they view the
  // runner's copy of the text and last while the check runs.
  std::vector<std::string_view> context;
};

struct CheckHit {
  std::string description;
  std::string rule;
  MarkState state = MarkState::Protected;
  Kind kind = Kind::Custom;
};

// Reads nothing but its candidate and keeps no state.
using IdentifierCheck = std::optional<CheckHit> (*)(const IdCandidate& candidate);

void run_identifier_check(const std::vector<WordSpan>& words, std::string_view pack_code,
                          IdentifierCheck check, std::vector<ScanHit>& hits);

// The sentence of a place that is only suggested: D, then why the user decides.
std::string suggestion_form(std::string_view sentence);

// Small tests the checks share.
bool context_holds(const IdCandidate& candidate, std::initializer_list<std::string_view> words);
bool groups_are(const IdCandidate& candidate, std::initializer_list<std::uint64_t> sizes);

}  // namespace quillet
