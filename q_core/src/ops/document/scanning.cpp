#include "ops/document/scanning.h"

#include "platform/checked_math.h"
#include "text/disjoint_spans.h"
#include "text/normalize.h"
#include "text/offsets.h"
#include "text/utf8.h"
#include "text/view_set.h"
#include "scanner/scan_driver.h"
#include "scanner/spelling_places.h"
#include "ops/document/open_documents.h"
#include "ops/document/protections.h"
#include "ops/document/report_counts.h"
#include "ops/scan_inputs.h"
#include "ops/document/keeping.h"

#include <algorithm>
#include <array>
#include <map>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace quillet {
namespace {

// The texts the user declared not sensitive, normalised once for a whole scan.
class DismissedTexts {
public:
  explicit DismissedTexts(const Bench& bench) : text_(bench.text) {
    for (const auto& t : bench.not_sensitive_texts) texts_.insert(nfc_text(t));
  }
  bool covers(std::size_t start, std::size_t end) const {
    if (texts_.empty() || end < start || end > text_.size()) return false;
    if (!is_char_boundary(text_, start) || !is_char_boundary(text_, end)) return false;
    return texts_.contains(nfc_text(text_.substr(start, end - start)));
  }

private:
  std::string_view text_;
  std::unordered_set<std::string> texts_;
};

// The hits of one scan by start, to ask whether a place overlaps a hit of
// another kind. The scanner's hits never overlap, but the walk does not rely
// on it: it goes back as long as an earlier hit may still reach the place.
class HitKinds {
public:
  explicit HitKinds(const std::vector<ScanHit>& hits) {
    for (const auto& h : hits) items_.push_back({h.start, h.end, h.kind});
    std::stable_sort(items_.begin(), items_.end(),
                     [](const Item& a, const Item& b) { return a.start < b.start; });
    std::uint64_t reach = 0;
    for (const auto& item : items_) reaches_.push_back(reach = std::max(reach, item.end));
  }

  bool other_kind_overlaps(std::uint64_t start, std::uint64_t end, Kind kind) const {
    auto i = static_cast<std::size_t>(
        std::lower_bound(items_.begin(), items_.end(), end,
                         [](const Item& item, std::uint64_t at) { return item.start < at; }) -
        items_.begin());
    while (i > 0 && reaches_[i - 1] > start) {
      --i;
      if (items_[i].end > start && items_[i].kind != kind) return true;
    }
    return false;
  }

private:
  struct Item {
    std::uint64_t start;
    std::uint64_t end;
    Kind kind;
  };
  std::vector<Item> items_;
  std::vector<std::uint64_t> reaches_;  // the furthest end of the items up to each
};

// Every whole-word place of the text of each sure hit, all searched together.
class Occurrences {
public:
  Occurrences(std::string_view text, const std::vector<ScanHit>& hits)
      : places_(text, sure_spellings(text, hits, given_of_hit_)) {}
  // Of the spelling of hits[hit].
  std::vector<ByteSpan> of(std::size_t hit, std::string_view spelling) const {
    return places_.find(hit < given_of_hit_.size() ? given_of_hit_[hit] : kNotGiven, spelling);
  }

private:
  static constexpr std::size_t kNotGiven = static_cast<std::size_t>(-1);

  static std::vector<std::string> sure_spellings(std::string_view text, const std::vector<ScanHit>& hits,
                                                 std::vector<std::size_t>& given_of_hit) {
    std::vector<std::string> spellings;
    given_of_hit.assign(hits.size(), kNotGiven);
    for (std::size_t i = 0; i < hits.size(); ++i) {
      const ScanHit& h = hits[i];
      if (h.state == MarkState::Protected && stands_in(text, h.start, h.end)) {
        given_of_hit[i] = spellings.size();
        spellings.emplace_back(text.substr(h.start, h.end - h.start));
      }
    }
    return spellings;
  }

  std::vector<std::size_t> given_of_hit_;  // the place of each hit's spelling among those given, if given
  SpellingPlaces places_;
};

// The spellings swept for each kind, a flat set per kind: a hundred thousand
// sure values cost a node each in a set of nodes. The spellings are views
// into the document's text, which a merge does not change.
class SweptSpellings {
public:
  // Room for the sure hits' spellings of each kind.
  explicit SweptSpellings(const std::vector<ScanHit>& hits) {
    std::array<std::size_t, kKindCount> sure{};
    for (const auto& h : hits)
      if (h.state == MarkState::Protected) ++sure[index_of(h.kind)];
    for (std::size_t k = 0; k < kKindCount; ++k) by_kind_[k] = ViewSet(sure[k]);
  }
  // False when the spelling was swept for the kind before.
  bool add(std::string_view spelling, Kind kind) { return by_kind_[index_of(kind)].insert(spelling); }

private:
  std::array<ViewSet, kKindCount> by_kind_;
};

// The hit's texts move into the finding: the merge is their last reader.
BenchFinding finding_of(ScanHit& hit, std::uint32_t number, MarkState state) {
  BenchFinding f;
  f.rule = std::move(hit.rule);
  f.explanation = std::move(hit.explanation);
  f.claimants = std::move(hit.claimants);
  f.more = std::move(hit.agreeing_rules);
  f.start = static_cast<std::size_t>(hit.start);
  f.end = static_cast<std::size_t>(hit.end);
  f.number = number;
  f.state = state;
  f.source = hit.source;
  f.kind = hit.kind;
  return f;
}

// A protection that a hit lies exactly on is found again; one that no hit
// lies on is flagged once, unless the user made it. Returns the newly flagged.
std::uint32_t reconcile_protections(Bench& bench, const std::vector<ScanHit>& hits) {
  if (bench.protections.empty()) return 0;
  // The first hit at each place, found by halving a list sorted by place:
  // a tree of every hit cost a node each, on every scan.
  std::vector<const ScanHit*> by_place;
  by_place.reserve(hits.size());
  for (const auto& h : hits) by_place.push_back(&h);
  const auto place_of = [](const ScanHit* h) { return std::pair(h->start, h->end); };
  std::stable_sort(by_place.begin(), by_place.end(),
                   [&](const ScanHit* a, const ScanHit* b) { return place_of(a) < place_of(b); });
  const auto first_at = [&](std::uint64_t start, std::uint64_t end) -> const ScanHit* {
    const auto it = std::lower_bound(by_place.begin(), by_place.end(), std::pair(start, end),
                                     [&](const ScanHit* h, const auto& at) { return place_of(h) < at; });
    return it != by_place.end() && place_of(*it) == std::pair(start, end) ? *it : nullptr;
  };
  std::uint32_t flagged = 0;
  for (auto& p : bench.protections) {
    if (const ScanHit* found = first_at(p.start, p.end)) {
      p.missed_by_last_scan = false;
      if (p.source == Source::ByHand) continue;
      const ScanHit& hit = *found;
      if (p.source != hit.source || p.reason != hit.rule) {
        p.source = hit.source;
        p.reason = hit.rule;
      }
      continue;
    }
    if (p.missed_by_last_scan || p.source == Source::ByHand) continue;
    p.missed_by_last_scan = true;
    flagged = saturating_add<std::uint32_t>(flagged, 1);
  }
  return flagged;
}

// Protects every whole-word place of a sure hit's text that neither a
// protection nor a hit of another kind holds; whether the hit's own place
// became one of them. A spelling swept once for a kind yields nothing the
// second time: its places were protected or stay blocked, as protections
// only grow and the hits stay as they are.
bool protect_everywhere(const Bench& bench, ProtectionBatch& batch, const HitKinds& kinds,
                        const Occurrences& occurrences, SweptSpellings& swept, std::size_t hit_at,
                        const ScanHit& hit, std::uint32_t act) {
  const std::string_view spelling = std::string_view(bench.text).substr(hit.start, hit.end - hit.start);
  if (!swept.add(spelling, hit.kind)) return false;
  const ProtectAs as{hit.kind, Scope::Conversation, hit.source, hit.rule, act, false};
  bool at_hit = false;
  for (const ByteSpan& place : occurrences.of(hit_at, spelling)) {
    if (batch.overlaps(place.start, place.end)) continue;
    if (kinds.other_kind_overlaps(place.start, place.end, hit.kind)) continue;
    if (batch.protect_span(place.start, place.end, as) && place.start == hit.start) at_hit = true;
  }
  return at_hit;
}

void merge_hits(Bench& bench, std::vector<ScanHit>& hits, std::uint32_t act) {
  const DismissedTexts dismissed(bench);
  const HitKinds kinds(hits);
  const Occurrences occurrences(bench.text, hits);
  SweptSpellings swept(hits);
  DisjointSpans finding_places;
  for (const auto& f : bench.findings)
    if (f.start < f.end) finding_places.add(f.start, f.end);
  bench.findings.reserve(bench.findings.size() + hits.size());
  auto add_finding = [&](ScanHit& hit, MarkState state) {
    finding_places.add(static_cast<std::size_t>(hit.start), static_cast<std::size_t>(hit.end));
    bench.findings.push_back(finding_of(hit, take_number(bench.next_finding), state));
  };

  // Each sure hit may bring a value of its own.
  bench.tokens.reserve(static_cast<std::size_t>(std::count_if(
      hits.begin(), hits.end(), [](const ScanHit& h) { return h.state == MarkState::Protected; })));
  ProtectionBatch batch(bench);
  for (std::size_t i = 0; i < hits.size(); ++i) {
    ScanHit& hit = hits[i];
    // The scanner gives no such hit; one would break every span below.
    if (!stands_in(bench.text, hit.start, hit.end)) continue;
    if (dismissed.covers(hit.start, hit.end)) continue;
    if (finding_places.overlaps(hit.start, hit.end)) continue;
    if (batch.overlaps(hit.start, hit.end)) {
      add_finding(hit, MarkState::Protected);
    } else if (hit.state == MarkState::Suggested) {
      add_finding(hit, MarkState::Suggested);
    } else if (protect_everywhere(bench, batch, kinds, occurrences, swept, i, hit, act)) {
      add_finding(hit, MarkState::Protected);
    }
  }
}

// A waiting finding that a protection now covers needs no answer any more.
void cover_waiting_findings(Bench& bench) {
  for (auto& f : bench.findings) {
    if (is_waiting(f) && !f.decided_by_you && overlaps_protection(bench.protections, f.start, f.end))
      f.state = MarkState::Protected;
  }
}

}  // namespace

std::vector<std::string> scan_languages(Vault& vault, const Bench& bench) {
  std::vector<std::string> languages{bench.pack};
  if (!bench.profile || !vault.check_activity(true)) return languages;
  for (const auto& profile : vault.model()->profiles) {
    if (profile.id != *bench.profile) continue;
    for (const auto& code : profile.languages)
      if (std::find(languages.begin(), languages.end(), code) == languages.end())
        languages.push_back(code);
    break;
  }
  return languages;
}

ScanInputs scan_inputs(Store& store, const Bench& bench) {
  ScanInputs in;
  in.languages = scan_languages(store.vault, bench);
  const bool in_conversation = store.open_conversation.has_value();
  in.known_values = known_values_for_scan(store.vault, bench.profile, in_conversation,
                                          store.open_conversation.value_or(0));
  in.exceptions = exceptions_for_scan(store.vault, bench.profile);
  in.label_rules = label_rules_for_scan(store.vault, bench.profile);
  in.user_names = user_names_for_scan(store.vault, bench.profile);
  return in;
}

std::uint32_t rescan_bench(Bench& bench, const ScanInputs& in) {
  return merge_scan(bench, scan_text(bench.text, in.languages, in.label_rules, in.known_values,
                                     in.exceptions, in.user_names, field_separator_for(bench.name, bench.text)));
}

std::uint32_t merge_scan(Bench& bench, const std::vector<ScanHit>& hits) {
  return merge_scan(bench, std::vector<ScanHit>(hits));
}

std::uint32_t merge_scan(Bench& bench, std::vector<ScanHit>&& hits) {
  const std::uint32_t flagged = reconcile_protections(bench, hits);
  std::erase_if(bench.findings, [](const BenchFinding& f) { return !f.decided_by_you; });
  const std::uint32_t act = take_number(bench.next_act);
  merge_hits(bench, hits, act);
  cover_waiting_findings(bench);
  bench.normal_words = count_normal_words(bench.text, hits);
  raise_revision(bench);
  return flagged;
}

ScanReport scan_report(const Bench& bench, VaultState vault_state) {
  return report_of(bench, count_report(bench), vault_state);
}

bool span_is_dismissed(const Bench& bench, std::size_t start, std::size_t end) {
  return DismissedTexts(bench).covers(start, end);
}

std::uint32_t count_normal_words(std::string_view text, const std::vector<ScanHit>& hits) {
  std::vector<ScanHit const*> by_start;
  for (const auto& h : hits) by_start.push_back(&h);
  std::stable_sort(by_start.begin(), by_start.end(),
                   [](const ScanHit* a, const ScanHit* b) { return a->start < b->start; });
  // Words come in text order: a hit that ends before a word can touch no later one.
  std::size_t next = 0;
  std::uint32_t count = 0;
  WordReader words(text);
  while (const std::optional<WordSpan> word = words.next()) {
    while (next < by_start.size() && by_start[next]->end <= word->start) ++next;
    const bool touched = next < by_start.size() && by_start[next]->start < word->end();
    if (!touched) count = saturating_add<std::uint32_t>(count, 1);
  }
  return count;
}

Result<ScanReport> scan_step(StoreSlot& slot, std::uint32_t number) {
  return slot.run([&](Store& store) -> Result<ScanReport> {
    const VaultState vault_state = store.vault.vault_state_of();
    Bench* bench = find_bench(store, number);
    if (!bench) return fail(invalid_session());
    if (bench->text.empty()) return fail(api_error::NothingToSend{});
    rescan_bench(*bench, scan_inputs(store, *bench));
    bench->scan_origin =
        bench->scan_origin == ScanOrigin::NotScanned ? ScanOrigin::OnImport : ScanOrigin::Rescan;
    return scan_report(*bench, vault_state);
  });
}

Result<ScanReport> scan(StoreSlot& slot, std::uint32_t number) {
  ensure_session_naming(slot, number);
  auto report = scan_step(slot, number);
  if (!report) return report;
  persist_bench_locked(slot, number);
  bump_revision(slot);
  return report;
}

Result<std::vector<Finding>> list_findings(StoreSlot& slot, std::uint32_t number) {
  return slot.run([&](Store& store) -> Result<std::vector<Finding>> {
    const Bench* bench = find_bench(store, number);
    if (!bench) return fail(invalid_session());
    const std::string_view text = bench->text;
    // A hundred thousand findings are counted by hash, each looked up once:
    // it keeps a pointer to its count, which the map never moves.
    using Key = std::tuple<Kind, MarkState, std::string_view>;
    const auto hash = [](const Key& k) {
      return std::hash<std::string_view>{}(std::get<2>(k)) ^
             (static_cast<std::size_t>(index_of(std::get<0>(k))) << 8 | static_cast<std::size_t>(std::get<1>(k)));
    };
    std::unordered_map<Key, std::uint32_t, decltype(hash)> same(bench->findings.size(), hash);
    std::vector<const std::uint32_t*> count_of;
    count_of.reserve(bench->findings.size());
    for (const auto& f : bench->findings) {
      if (!stands_in(text, f.start, f.end)) {
        count_of.push_back(nullptr);
        continue;
      }
      std::uint32_t& count = same[Key{f.kind, f.state, text.substr(f.start, f.end - f.start)}];
      ++count;
      count_of.push_back(&count);
    }
    const OffsetIndex index(text);
    std::vector<Finding> out;
    out.reserve(bench->findings.size());
    for (std::size_t i = 0; i < bench->findings.size(); ++i) {
      const BenchFinding& f = bench->findings[i];
      auto span = unit_span(index, f.start, f.end);
      if (!span) return fail(span.error());
      out.push_back(Finding{f.number, *span, f.kind, f.source, f.decided_by_you, f.explanation.str(),
                            f.state, f.claimants, place_of(bench->runs, f.start),
                            count_of[i] ? *count_of[i] : 1});
    }
    return out;
  });
}

}  // namespace quillet
