#include "ops/document/protections.h"

#include "tokens/mint_token.h"

#include <algorithm>

namespace quillet {

Protection protection_of(std::string token, std::size_t start, std::size_t end, const ProtectAs& as) {
  Protection p;
  p.token = std::move(token);
  p.start = start;
  p.end = end;
  p.reason = as.reason;
  p.act = as.act;
  p.decided_by_you = as.decided_by_you;
  p.scope = as.scope;
  p.source = as.source;
  p.kind = as.kind;
  return p;
}

namespace {

// A new entry keeps the place's text exactly as it stands; an entry found for
// the value keeps its own kind, label, scope, source and flag.
// Returns the token as the table holds it.
const std::string& enter_token(Bench& bench, const std::string& token, std::string_view value,
                               const ProtectAs& as) {
  TokenEntry entry;
  entry.value = std::string(value);
  entry.detail = as.reason;
  entry.decided_by_you = as.decided_by_you;
  entry.scope = as.scope;
  entry.source = as.source;
  entry.kind = as.kind;
  return insert_token(bench.tokens, token, std::move(entry));
}

std::string mint_for(Bench& bench, std::string_view value, const ProtectAs& as, RandomSource& random) {
  std::string token = mint_token(bench.naming, as.kind, value, bench.tokens, random);
  enter_token(bench, token, value, as);
  return token;
}

bool by_start(const Protection& a, const Protection& b) { return a.start < b.start; }

// Stable by start, as the list must stand, from `from` on; each protection
// moves once instead of at every step of a sort.
void sort_by_start(std::vector<Protection>& places, std::size_t from = 0) {
  const auto first = places.begin() + static_cast<std::ptrdiff_t>(from);
  if (std::is_sorted(first, places.end(), by_start)) return;
  std::vector<std::pair<std::size_t, std::size_t>> order;  // start, then index: equal starts keep their order
  order.reserve(places.size() - from);
  for (std::size_t i = from; i < places.size(); ++i) order.emplace_back(places[i].start, i);
  std::sort(order.begin(), order.end());
  std::vector<Protection> sorted;
  sorted.reserve(order.size());
  for (const auto& [start, i] : order) sorted.push_back(std::move(places[i]));
  std::move(sorted.begin(), sorted.end(), first);
}

// The places from `sorted` on join the sorted ones before them; only the
// part of the list from the first new start on moves.
void merge_added(std::vector<Protection>& places, std::size_t sorted) {
  if (sorted == places.size()) return;
  sort_by_start(places, sorted);
  const auto mid = places.begin() + static_cast<std::ptrdiff_t>(sorted);
  const auto from = std::upper_bound(places.begin(), mid, *mid, by_start);
  std::inplace_merge(from, mid, places.end(), by_start);
}

// Sorted places that never overlap have sorted ends too: only the last one
// starting before `end` can reach past `start`.
template <class It>
bool overlaps_sorted(It first, It last, std::size_t start, std::size_t end) {
  const auto after =
      std::lower_bound(first, last, end, [](const Protection& p, std::size_t at) { return p.start < at; });
  return after != first && std::prev(after)->end > start;
}

}  // namespace

std::string token_for_protecting(Bench& bench, std::string_view value, const ProtectAs& as,
                                 RandomSource& random) {
  if (auto known = bench.tokens.token_for_value(value)) return std::move(*known);
  return mint_for(bench, value, as, random);
}

bool overlaps_protection(const std::vector<Protection>& sorted, std::size_t start, std::size_t end) {
  return overlaps_sorted(sorted.begin(), sorted.end(), start, end);
}

std::optional<std::string> protect_span(Bench& bench, std::size_t start, std::size_t end,
                                        const ProtectAs& as) {
  if (!stands_in(bench.text, start, end)) return std::nullopt;
  if (overlaps_protection(bench.protections, start, end)) return std::nullopt;
  const std::string_view value = std::string_view(bench.text).substr(start, end - start);
  std::string token = token_for_protecting(bench, value, as);
  Protection p = protection_of(token, start, end, as);
  const auto at = std::upper_bound(bench.protections.begin(), bench.protections.end(), p, by_start);
  bench.protections.insert(at, std::move(p));
  return token;
}

std::size_t protect_free_places(std::vector<Protection>& places, const std::vector<ByteSpan>& candidates,
                                const std::string& token, const ProtectAs& as) {
  DisjointSpans taken;
  for (const auto& p : places)
    if (p.start < p.end) taken.add(p.start, p.end);
  std::size_t added = 0;
  for (const ByteSpan& c : candidates) {
    if (c.start >= c.end || taken.overlaps(c.start, c.end)) continue;
    places.push_back(protection_of(token, c.start, c.end, as));
    taken.add(c.start, c.end);
    ++added;
  }
  sort_by_start(places);
  return added;
}

ProtectionBatch::ProtectionBatch(Bench& bench) : bench_(bench), sorted_(bench.protections.size()) {
  // The batch looks places up in the list as it stands sorted; one staged
  // out of order is put in order first (a walk when it is in order already).
  sort_by_start(bench.protections);
}

ProtectionBatch::~ProtectionBatch() { merge_added(bench_.protections, sorted_); }

bool ProtectionBatch::overlaps(std::size_t start, std::size_t end) const {
  const auto sorted = bench_.protections.begin() + static_cast<std::ptrdiff_t>(sorted_);
  return overlaps_sorted(bench_.protections.begin(), sorted, start, end) || added_.overlaps(start, end);
}

std::optional<std::string> ProtectionBatch::protect_span(std::size_t start, std::size_t end,
                                                         const ProtectAs& as) {
  if (!stands_in(bench_.text, start, end) || overlaps(start, end)) return std::nullopt;
  const std::string_view value = std::string_view(bench_.text).substr(start, end - start);
  std::string token = token_for_protecting(bench_, value, as, random_);
  bench_.protections.push_back(protection_of(token, start, end, as));
  added_.add(start, end);
  return token;
}

}  // namespace quillet
