// Scanning an open document and merging what the scanner finds into it:
// places the detectors are sure of are protected at once, the others wait
// for the user's word as findings, answered findings stay answered, and
// protections no longer found are flagged, never removed.
#pragma once

#include "types/api_error.h"
#include "types/kinds.h"
#include "types/span.h"
#include "scanner/rules/label_keyword.h"
#include "scanner/scan_records.h"
#include "ops/bench.h"
#include "ops/document/document_views.h"
#include "ops/store.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

struct LayerCount {
  Source source = Source::GeneralRule;
  std::string pack;  // the document's pack for the language-pack layer, else empty
  std::uint32_t count = 0;
  bool operator==(const LayerCount&) const = default;
};

struct ScanReport {
  std::uint32_t protected_findings = 0;
  std::uint32_t waiting_findings = 0;
  std::uint32_t normal_words = 0;
  std::vector<LayerCount> layers;  // one per source that has protections, in source order
  VaultState vault_state = VaultState::Absent;
  bool operator==(const ScanReport&) const = default;
};

struct Finding {
  std::uint32_t id = 0;
  Span span;  // UTF-16 units of the document's text
  Kind kind = Kind::Person;
  Source source = Source::GeneralRule;
  bool decided_by_you = false;
  std::string reason;  // the scanner's explanation
  MarkState state = MarkState::Suggested;
  std::vector<std::string> claimed_by;
  std::optional<Place> place;
  std::uint32_t place_count = 1;  // findings of the same kind, state and text
  bool operator==(const Finding&) const = default;
};

// What a scan reads with: the languages, and the vault's lists for the
// document's profile (all empty while the vault is locked).
struct ScanInputs {
  std::vector<std::string> languages;
  std::vector<LabelKeyword> label_rules;
  std::vector<KnownValue> known_values;
  std::vector<ScanException> exceptions;
  std::vector<ScanUserName> user_names;
};

// The document's pack, then its profile's languages while the vault is
// unlocked, each once.
std::vector<std::string> scan_languages(Vault& vault, const Bench& bench);
// Under the store lock; the known values leave out words released in the
// open conversation.
ScanInputs scan_inputs(Store& store, const Bench& bench);

// Scans the document's text and merges the hits into it. Returns how many
// protections it newly flagged as missed.
std::uint32_t rescan_bench(Bench& bench, const ScanInputs& inputs);
// The merge alone, of hits in the scanner's order. The hits' texts move into
// the findings.
std::uint32_t merge_scan(Bench& bench, std::vector<ScanHit>&& hits);
std::uint32_t merge_scan(Bench& bench, const std::vector<ScanHit>& hits);

ScanReport scan_report(const Bench& bench, VaultState vault_state);

// Whether the text at [start, end) is, after NFC, one the user declared not
// sensitive in this document.
bool span_is_dismissed(const Bench& bench, std::size_t start, std::size_t end);

// The words (runs of non-white-space) that no hit overlaps.
std::uint32_t count_normal_words(std::string_view text, const std::vector<ScanHit>& hits);

// One locked step: reads the vault's state and lists and merges a scan into
// the document. nothingToSend for an empty text; persists nothing.
Result<ScanReport> scan_step(StoreSlot& slot, std::uint32_t number);

// The operation: the conversation's naming first, the scan step, then the
// document is persisted and the store revision raised.
Result<ScanReport> scan(StoreSlot& slot, std::uint32_t number);

Result<std::vector<Finding>> list_findings(StoreSlot& slot, std::uint32_t number);

}  // namespace quillet
