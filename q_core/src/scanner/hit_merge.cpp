#include "scanner/hit_merge.h"

#include <algorithm>
#include <string_view>

namespace quillet {
namespace {

std::uint64_t length_of(const ScanHit& h) { return h.end < h.start ? 0 : h.end - h.start; }

int source_rank(Source s) {
  switch (s) {
    case Source::GeneralRule: return 0;
    case Source::Vault: return 1;
    case Source::LanguagePack: return 2;
    case Source::ByHand: return 3;
  }
  return 4;
}

bool holds(const std::vector<std::string>& list, const std::string& s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

constexpr std::string_view kAgreed = " agreed as well";

// Whether `explanation` holds "<rule> agreed as well". A long document merges
// hundreds of thousands of hits: the sentence is not built to look for it.
bool says_agreed(std::string_view explanation, std::string_view rule) {
  for (std::size_t at = explanation.find(rule); at != std::string_view::npos;
       at = explanation.find(rule, at + 1)) {
    if (explanation.substr(at + rule.size()).starts_with(kAgreed)) return true;
  }
  return false;
}

void absorb(ScanHit& into, const ScanHit& h) {
  for (const std::string& c : h.claimants) {
    if (!holds(into.claimants, c)) into.claimants.push_back(c);
  }
  if (into.kind != h.kind) return;
  if (!says_agreed(into.explanation, h.rule)) {
    std::string agreed(into.explanation.view());
    agreed += " \u00b7 ";
    agreed += h.rule;
    agreed += kAgreed;
    into.explanation = std::move(agreed);
  }
  if (!holds(into.agreeing_rules, h.rule)) into.agreeing_rules.push_back(h.rule);
  if (into.state == MarkState::Suggested && h.state == MarkState::Protected) into.state = MarkState::Protected;
}

// Moves the hits into the order of `order` (order[k] is the index of the hit
// that goes to place k) within their own storage, each once along its cycle:
// a second list of every hit would cost more in fresh memory than the moves.
void put_in_order(std::vector<ScanHit>& hits, std::vector<std::uint32_t> order) {
  for (std::uint32_t k = 0; k < order.size(); ++k) {
    if (order[k] == k) continue;
    ScanHit held = std::move(hits[k]);
    std::uint32_t at = k;
    while (order[at] != k) {
      const std::uint32_t from = order[at];
      hits[at] = std::move(hits[from]);
      order[at] = at;
      at = from;
    }
    hits[at] = std::move(held);
    order[at] = at;
  }
}

}  // namespace

std::vector<ScanHit> merge_hits(std::vector<ScanHit> hits) {
  // The sort reads a compact key per hit rather than the hits themselves,
  // which keeps it in cache and leaves the texts where they are.
  struct SortKey {
    std::uint64_t start;
    std::uint64_t length;
    std::uint32_t index;
    std::uint8_t state;
    std::uint8_t rank;
  };
  std::vector<SortKey> keys;
  keys.reserve(hits.size());
  for (std::uint32_t i = 0; i < hits.size(); ++i) {
    const ScanHit& h = hits[i];
    keys.push_back({h.start, length_of(h), i, static_cast<std::uint8_t>(h.state),
                    static_cast<std::uint8_t>(source_rank(h.source))});
  }
  std::stable_sort(keys.begin(), keys.end(), [](const SortKey& a, const SortKey& b) {
    if (a.start != b.start) return a.start < b.start;
    if (a.state != b.state) return a.state < b.state;
    if (a.length != b.length) return a.length > b.length;
    return a.rank < b.rank;
  });
  std::vector<std::uint32_t> order;
  order.reserve(keys.size());
  for (const SortKey& key : keys) order.push_back(key.index);
  keys = {};
  put_in_order(hits, std::move(order));

  // The accepted hits gather at the front, in start order, with the running
  // largest end, so the first accepted hit that a new one overlaps is a
  // binary search away. Every accepted hit starts at or before the new one;
  // it overlaps when it ends after the new one's start and starts before its
  // end. The running largest end finds the first that ends after the start;
  // starts only grow from there, so when that one starts too late, every
  // later one does too.
  std::vector<std::uint64_t> max_end;
  max_end.reserve(hits.size());
  std::size_t accepted = 0;
  for (std::size_t i = 0; i < hits.size(); ++i) {
    ScanHit& h = hits[i];
    const auto it = std::upper_bound(max_end.begin(), max_end.end(), h.start);
    if (it != max_end.end()) {
      ScanHit& a = hits[static_cast<std::size_t>(it - max_end.begin())];
      if (a.start < h.end) {
        absorb(a, h);
        continue;
      }
    }
    max_end.push_back(max_end.empty() ? h.end : std::max(max_end.back(), h.end));
    if (accepted != i) hits[accepted] = std::move(h);
    ++accepted;
  }
  hits.erase(hits.begin() + static_cast<std::ptrdiff_t>(accepted), hits.end());
  return hits;
}

}  // namespace quillet
