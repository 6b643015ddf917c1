#include "ops/document/request_scan.h"

#include "text/offsets.h"
#include "text/trim.h"
#include "scanner/scan_driver.h"
#include "ops/document/open_documents.h"
#include "ops/document/protections.h"
#include "ops/document/scanning.h"
#include "scanner/spelling_places.h"

#include <algorithm>
#include <optional>

namespace quillet {
namespace {

// A spelling the document protects, with the token a value of that spelling
// gets and that token's kind.
struct ProtectedSpelling {
  std::string spelling;
  std::string token;
  Kind kind = Kind::Person;
};

// Everything the scan reads, copied out of the store so that the scan runs
// without its locks.
struct ScanCopy {
  ScanInputs inputs;
  std::vector<ProtectedSpelling> spellings;
};

// One candidate place of a text; the token is set for a spelling the
// document already protects.
struct RequestHit {
  std::optional<std::string> token;
  std::size_t start = 0;
  std::size_t end = 0;
  Source source = Source::Vault;
  Kind kind = Kind::Person;
  std::string reason;
};

bool all_blank(const std::vector<std::string>& texts) {
  return std::all_of(texts.begin(), texts.end(), [](const std::string& t) { return is_blank(t); });
}

std::vector<ProtectedSpelling> protected_spellings_of(const Bench& bench) {
  std::vector<ProtectedSpelling> out;
  for (auto& spelling : protected_spellings(bench.tokens)) {
    if (is_blank(spelling)) continue;
    auto token = bench.tokens.token_for_value(spelling);
    if (!token) continue;  // every spelling of the table has its token
    const Kind kind = bench.tokens.find(*token)->second.kind;
    out.push_back({std::move(spelling), std::move(*token), kind});
  }
  return out;
}

Result<ScanCopy> copy_scan_inputs(StoreSlot& slot, std::uint32_t document) {
  return slot.run([&](Store& store) -> Result<ScanCopy> {
    const Bench* bench = find_bench(store, document);
    if (!bench) return fail(invalid_session());
    return ScanCopy{scan_inputs(store, *bench), protected_spellings_of(*bench)};
  });
}

// Places of protected spellings first, then the scanner's, each hit by
// start, the longer first, one with a token before one without; then every
// hit that overlaps one kept before it, or is no real place, is dropped.
std::vector<RequestHit> kept_hits(std::string_view text, const ScanCopy& copy) {
  std::vector<RequestHit> hits;
  std::vector<std::string> spellings;
  for (const auto& s : copy.spellings) spellings.push_back(s.spelling);
  const SpellingPlaces places(text, spellings);
  for (const auto& s : copy.spellings)
    for (const ByteSpan& place : places.find(s.spelling))
      hits.push_back({s.token, place.start, place.end, Source::Vault, s.kind,
                      std::string(kAlreadyProtectedReason)});
  const ScanInputs& in = copy.inputs;
  for (const ScanHit& h : scan_text(text, in.languages, in.label_rules, in.known_values,
                                    in.exceptions, in.user_names))
    hits.push_back({std::nullopt, static_cast<std::size_t>(h.start),
                    static_cast<std::size_t>(h.end), h.source, h.kind, h.rule});

  std::stable_sort(hits.begin(), hits.end(), [](const RequestHit& a, const RequestHit& b) {
    if (a.start != b.start) return a.start < b.start;
    if (a.end != b.end) return a.end > b.end;
    return a.token.has_value() && !b.token.has_value();
  });
  std::vector<RequestHit> kept;
  std::size_t reached = 0;
  for (auto& hit : hits) {
    if (hit.start < reached || !stands_in(text, hit.start, hit.end)) continue;
    reached = hit.end;
    kept.push_back(std::move(hit));
  }
  return kept;
}

// A value the table knows keeps its token; a new one is minted under the
// document's naming and entered as protected for the conversation.
Result<void> choose_tokens(StoreSlot& slot, std::uint32_t document, std::string_view text,
                           std::vector<RequestHit>& hits) {
  if (std::all_of(hits.begin(), hits.end(), [](const RequestHit& h) { return h.token.has_value(); }))
    return {};
  return slot.run([&](Store& store) -> Result<void> {
    Bench* bench = find_bench(store, document);
    if (!bench) return fail(invalid_session());
    for (auto& hit : hits) {
      if (hit.token) continue;
      const std::string_view value = text.substr(hit.start, hit.end - hit.start);
      hit.token = token_for_protecting(
          *bench, value, ProtectAs{hit.kind, Scope::Conversation, hit.source, hit.reason, 0, false});
    }
    return {};
  });
}

void add_unless_listed(std::vector<std::string>& list, const std::string& token) {
  if (std::find(list.begin(), list.end(), token) == list.end()) list.push_back(token);
}

Result<void> add_scanned_text(std::string_view text, const std::vector<RequestHit>& hits,
                              RequestScan& scan) {
  const OffsetIndex index(text);
  std::string out;
  std::vector<Mark> marks;
  std::size_t cursor = 0;
  for (const auto& hit : hits) {
    out.append(text.substr(cursor, hit.start - cursor)).append(*hit.token);
    cursor = hit.end;
    add_unless_listed(scan.tokens, *hit.token);
    auto span = unit_span(index, hit.start, hit.end);
    if (!span) return fail(span.error());
    marks.push_back(Mark{*span, MarkState::Protected, hit.token, hit.kind, hit.source, false,
                         hit.reason, std::nullopt});
  }
  out.append(text.substr(cursor));
  scan.texts.push_back(std::move(out));
  scan.marks.push_back(std::move(marks));
  return {};
}

}  // namespace

Result<RequestScan> request_scan(StoreSlot& slot, std::uint32_t document,
                                 std::vector<std::string> texts) {
  ensure_session_naming(slot, document);
  if (all_blank(texts)) {
    RequestScan unchanged;
    unchanged.marks.resize(texts.size());
    unchanged.texts = std::move(texts);
    return unchanged;
  }
  auto copy = copy_scan_inputs(slot, document);
  if (!copy) return fail(copy.error());
  RequestScan scan;
  for (const auto& text : texts) {
    auto hits = kept_hits(text, *copy);
    if (auto chosen = choose_tokens(slot, document, text, hits); !chosen) return fail(chosen.error());
    if (auto added = add_scanned_text(text, hits, scan); !added) return fail(added.error());
  }
  return scan;
}

}  // namespace quillet
