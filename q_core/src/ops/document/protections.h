// Turning a place of an open document's text into a protected place: one
// value, one token in the document; the protection joins the sorted list and
// a value seen for the first time gets its token entry. A place that cannot
// be protected yields no token and changes nothing; the caller decides what
// that means, raises the document's revision once per act and persists it.
#pragma once

#include "types/kinds.h"
#include "platform/random_source.h"
#include "text/disjoint_spans.h"
#include "text/word_search.h"
#include "ops/bench.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

// How the place is protected, as the caller's act decides it.
struct ProtectAs {
  Kind kind = Kind::Person;
  Scope scope = Scope::Conversation;
  Source source = Source::GeneralRule;
  std::string reason;
  std::uint32_t act = 0;
  bool decided_by_you = false;
};

Protection protection_of(std::string token, std::size_t start, std::size_t end, const ProtectAs& as);

// The token of the table's first entry that knows the value (that entry stays
// as it is), else a new token entered with the value as it stands and `as`.
// New tags are drawn from `random`.
std::string token_for_protecting(Bench& bench, std::string_view value, const ProtectAs& as,
                                 RandomSource& random = system_random());

// Whether a place of [start, end) of a list sorted by start whose places never
// overlap touches one of them; places that merely meet do not overlap.
bool overlaps_protection(const std::vector<Protection>& sorted, std::size_t start, std::size_t end);

// The token of the value at [start, end) of the text, reused or newly minted;
// nothing when the place is empty, outside the text, cuts a character or
// overlaps a protection. An empty place never becomes a protection: it would
// hide nothing yet break the list's order and the overlap tests.
std::optional<std::string> protect_span(Bench& bench, std::size_t start, std::size_t end,
                                        const ProtectAs& as);

// Protects under one token every place of `candidates` that is not empty and
// overlaps no place of `places` (sorted by start, none overlapping, as they
// stay); the earlier candidates win. Returns how many were protected.
std::size_t protect_free_places(std::vector<Protection>& places, const std::vector<ByteSpan>& candidates,
                                const std::string& token, const ProtectAs& as);

// Many places in one act: the new places are kept apart and merged into the
// sorted list once, when the batch ends, so that a batch costs what it adds
// rather than a move of the whole list per place. While a batch lives, its
// document's protections change only through it.
class ProtectionBatch {
public:
  explicit ProtectionBatch(Bench& bench);
  ProtectionBatch(const ProtectionBatch&) = delete;
  ProtectionBatch& operator=(const ProtectionBatch&) = delete;
  ~ProtectionBatch();

  // As protect_span above.
  std::optional<std::string> protect_span(std::size_t start, std::size_t end, const ProtectAs& as);
  bool overlaps(std::size_t start, std::size_t end) const;

private:
  Bench& bench_;
  IndexedTokens::Staging staging_{bench_.tokens};  // the tokens it mints join the table at its end
  PooledRandom random_{system_random()};  // a batch mints by the thousand
  std::size_t sorted_;   // the protections that were there, sorted, before the batch
  DisjointSpans added_;  // the places the batch added after them
};

}  // namespace quillet
