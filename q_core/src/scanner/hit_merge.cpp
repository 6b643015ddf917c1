#include "scanner/hit_merge.h"

#include <algorithm>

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

void absorb(ScanHit& into, const ScanHit& h) {
  for (const std::string& c : h.claimants) {
    if (!holds(into.claimants, c)) into.claimants.push_back(c);
  }
  if (into.kind != h.kind) return;
  const std::string agreed = h.rule + " agreed as well";
  if (into.explanation.find(agreed) == std::string::npos) {
    into.explanation += " \u00b7 ";
    into.explanation += agreed;
  }
  if (!holds(into.agreeing_rules, h.rule)) into.agreeing_rules.push_back(h.rule);
  if (into.state == MarkState::Suggested && h.state == MarkState::Protected) into.state = MarkState::Protected;
}

// The accepted hits, appended in start order, with the running largest end,
// so the first accepted hit that a new one overlaps is a binary search away.
class Accepted {
public:
  ScanHit* first_overlapping(const ScanHit& h) {
    // Every accepted hit starts at or before h; it overlaps h when it ends
    // after h's start and starts before h's end. The running largest end
    // finds the first that ends after h's start; starts only grow from
    // there, so when that one starts too late, every later one does too.
    const auto it = std::upper_bound(max_end_.begin(), max_end_.end(), h.start);
    if (it == max_end_.end()) return nullptr;
    ScanHit& a = hits_[static_cast<std::size_t>(it - max_end_.begin())];
    return a.start < h.end ? &a : nullptr;
  }

  void add(ScanHit h) {
    max_end_.push_back(max_end_.empty() ? h.end : std::max(max_end_.back(), h.end));
    hits_.push_back(std::move(h));
  }

  void reserve(std::size_t n) {
    hits_.reserve(n);
    max_end_.reserve(n);
  }

  std::vector<ScanHit> take() { return std::move(hits_); }

private:
  std::vector<ScanHit> hits_;
  std::vector<std::uint64_t> max_end_;
};

}  // namespace

std::vector<ScanHit> merge_hits(std::vector<ScanHit> hits) {
  // The sort reads a compact key per hit rather than the hits themselves,
  // which keeps it in cache and leaves the texts where they are.
  struct SortKey {
    std::uint64_t start;
    std::uint64_t length;
    std::size_t index;
    std::uint8_t state;
    std::uint8_t rank;
  };
  std::vector<SortKey> keys;
  keys.reserve(hits.size());
  for (std::size_t i = 0; i < hits.size(); ++i) {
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
  Accepted accepted;
  accepted.reserve(hits.size());
  for (const SortKey& key : keys) {
    ScanHit& h = hits[key.index];
    if (ScanHit* a = accepted.first_overlapping(h)) {
      absorb(*a, h);
    } else {
      accepted.add(std::move(h));
    }
  }
  // Accepted hits were appended in start order, so the list is already
  // sorted by start alone.
  return accepted.take();
}

}  // namespace quillet
