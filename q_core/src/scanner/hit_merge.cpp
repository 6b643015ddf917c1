#include "scanner/hit_merge.h"

#include "platform/large_pages.h"

#include <algorithm>
#include <limits>
#include <span>
#include <string_view>
#include <utility>

namespace quillet {
namespace {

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

void absorb_claimants(ScanHit& into, const ScanHit& h) {
  for (const std::string& c : h.claimants) {
    if (!holds(into.claimants, c)) into.claimants.push_back(c);
  }
}

// The rules of the same-kind hits it absorbed, in the order it absorbed them:
// the sentence is written once, not grown by each, and kept hits with the
// same sentence share it. `explanation` is storage reused from hit to hit.
void add_agreeing_rules(ScanHit& into, std::span<const std::string* const> rules, std::string& explanation,
                        SharedTextPool& sentences) {
  explanation = into.explanation.view();
  for (const std::string* rule : rules) {
    if (!says_agreed(explanation, *rule)) {
      explanation += " \u00b7 ";
      explanation += *rule;
      explanation += kAgreed;
    }
    if (!holds(into.agreeing_rules, *rule)) into.agreeing_rules.push_back(*rule);
  }
  into.explanation = sentences.intern(explanation);
}

// Moves hits[from[k]] to place k for every k, within the hits' own storage:
// a second list of the kept hits would cost more in fresh memory than the
// moves. `from` names each hit once at most; the places after the last are
// left with hits no place took.
void gather(std::vector<ScanHit>& hits, const std::vector<std::uint32_t>& from) {
  constexpr std::uint32_t kNowhere = std::numeric_limits<std::uint32_t>::max();
  const auto n = static_cast<std::uint32_t>(from.size());
  std::vector<std::uint32_t> to(hits.size(), kNowhere);
  for (std::uint32_t k = 0; k < n; ++k) to[from[k]] = k;
  std::vector<bool> filled(n, false);
  // A place whose own hit goes nowhere is filled first, then the place its
  // new hit came from, and so on until that lies past the kept places.
  for (std::uint32_t k = 0; k < n; ++k) {
    if (to[k] != kNowhere || filled[k]) continue;
    for (std::uint32_t at = k; at < n && !filled[at]; at = from[at]) {
      hits[at] = std::move(hits[from[at]]);
      filled[at] = true;
    }
  }
  // What is left are cycles of kept hits, and hits already in place.
  for (std::uint32_t k = 0; k < n; ++k) {
    if (filled[k] || from[k] == k) continue;
    ScanHit held = std::move(hits[k]);
    std::uint32_t at = k;
    for (; from[at] != k; at = from[at]) {
      hits[at] = std::move(hits[from[at]]);
      filled[at] = true;
    }
    hits[at] = std::move(held);
    filled[at] = true;
  }
}

}  // namespace

std::vector<ScanHit> merge_hits(std::vector<ScanHit> hits) {
  // The sort reads a compact key per hit rather than the hits themselves,
  // which keeps it in cache and leaves the texts where they are.
  struct SortKey {
    std::uint64_t start;
    std::uint64_t end;
    std::uint32_t index;
    std::uint8_t state;
    std::uint8_t rank;
    Kind kind;
    bool claims;  // the hit has claimants
    std::uint64_t length() const { return end < start ? 0 : end - start; }
  };
  std::vector<SortKey> keys;
  keys.reserve(hits.size());
  advise_large_pages(keys);
  for (std::uint32_t i = 0; i < hits.size(); ++i) {
    const ScanHit& h = hits[i];
    keys.push_back({h.start, h.end, i, static_cast<std::uint8_t>(h.state),
                    static_cast<std::uint8_t>(source_rank(h.source)), h.kind, !h.claimants.empty()});
  }
  // The hit's index breaks ties, as a stable sort would, without the room a
  // stable sort takes.
  std::sort(keys.begin(), keys.end(), [](const SortKey& a, const SortKey& b) {
    if (a.start != b.start) return a.start < b.start;
    if (a.state != b.state) return a.state < b.state;
    if (a.length() != b.length()) return a.length() > b.length();
    if (a.rank != b.rank) return a.rank < b.rank;
    return a.index < b.index;
  });
  // The accepted hits gather in start order with the running largest end,
  // so the first accepted hit that a new one overlaps is a binary search
  // away. Every accepted hit starts at or before the new one; it overlaps
  // when it ends after the new one's start and starts before its end. The
  // running largest end finds the first that ends after the start; starts
  // only grow from there, so when that one starts too late, every later one
  // does too. Only the compact keys are walked. A hit absorbed takes its
  // claimants to the one that absorbs it, and one of the same kind its
  // protected state and its rule (written further down, once for all).
  std::vector<std::uint32_t> accepted;  // places in `keys`, in order
  std::vector<std::uint64_t> max_end;   // by place in `accepted`
  std::vector<std::pair<std::uint32_t, std::uint32_t>> agreeing;  // place in `accepted`, absorbed hit
  for (std::uint32_t k = 0; k < keys.size(); ++k) {
    const SortKey& key = keys[k];
    const auto it = std::upper_bound(max_end.begin(), max_end.end(), key.start);
    if (it != max_end.end()) {
      const auto place = static_cast<std::uint32_t>(it - max_end.begin());
      SortKey& a = keys[accepted[place]];
      if (a.start < key.end) {
        if (key.claims) absorb_claimants(hits[a.index], hits[key.index]);
        if (a.kind == key.kind) {
          constexpr auto kProtected = static_cast<std::uint8_t>(MarkState::Protected);
          if (a.state != kProtected && key.state == kProtected) {
            a.state = kProtected;
            hits[a.index].state = MarkState::Protected;
          }
          agreeing.emplace_back(place, key.index);
        }
        continue;
      }
    }
    max_end.push_back(max_end.empty() ? key.end : std::max(max_end.back(), key.end));
    accepted.push_back(k);
  }
  max_end = {};
  for (std::uint32_t& place : accepted) place = keys[place].index;  // from here, hit indices
  keys = {};

  std::stable_sort(agreeing.begin(), agreeing.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<const std::string*> rules;
  std::string explanation;
  SharedTextPool sentences;
  for (std::size_t k = 0; k < agreeing.size();) {
    const std::uint32_t place = agreeing[k].first;
    rules.clear();
    for (; k < agreeing.size() && agreeing[k].first == place; ++k) rules.push_back(&hits[agreeing[k].second].rule);
    add_agreeing_rules(hits[accepted[place]], rules, explanation, sentences);
  }

  gather(hits, accepted);
  hits.erase(hits.begin() + static_cast<std::ptrdiff_t>(accepted.size()), hits.end());
  return hits;
}

}  // namespace quillet
