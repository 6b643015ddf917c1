#include "ops/document/kept_documents.h"

#include "platform/checked_math.h"
#include "scanner/registry.h"
#include "text/disjoint_spans.h"
#include "ops/document/keeping.h"
#include "ops/document/document_views.h"
#include "ops/store.h"
#include "ops/sessions/session_store.h"
#include "ops/sessions/kept_entries.h"

#include <algorithm>

namespace quillet {
namespace {

Protection protection_of(const KeptMark& m, std::uint32_t act) {
  return Protection{m.token, m.start, m.end, m.rule, act, m.answered, m.uncovered, m.reach, m.finder, m.kind};
}

// The marks that can stand as places of `text`, as protections of one act;
// each token missing from the table gets its entry with the value under its
// first mark.
std::vector<Protection> restored_places(const std::vector<KeptMark>& marks, std::string_view text,
                                        std::uint32_t act, IndexedTokens& tokens) {
  std::vector<Protection> places;
  DisjointSpans taken;
  for (const auto& m : marks) {
    if (!stands_in(text, m.start, m.end) || taken.overlaps(m.start, m.end)) continue;
    taken.add(m.start, m.end);
    if (!tokens.contains(std::string_view(m.token))) {
      insert_token(tokens, m.token,
                   TokenEntry{std::string(text.substr(m.start, m.end - m.start)), {}, m.rule,
                              m.answered, m.reach, m.finder, m.kind});
    }
    places.push_back(protection_of(m, act));
  }
  std::stable_sort(places.begin(), places.end(),
                   [](const Protection& a, const Protection& b) { return a.start < b.start; });
  return places;
}

void put_entry_in(Bench& bench, const KeptEntry& e, const KeptRef& from) {
  // Read again with the pack it was read with, whatever pack the
  // conversation was given since; an entry kept before entries remembered
  // their pack keeps the one the document was opened with. A pack this build
  // no longer knows would read the text with no pack at all; the
  // conversation's pack reads it better.
  if (!e.pack.empty() && is_known_language(e.pack)) bench.pack = e.pack;
  bench.text = e.text;
  bench.name = e.name;
  bench.runs.clear();
  bench.kind = e.document_kind;
  bench.pages = e.pages;
  bench.file_size = e.size;
  bench.readable_percent = e.readable_percent;
  bench.findings.clear();
  bench.tokens.clear();
  bench.not_sensitive_texts = e.exceptions;
  const std::uint32_t act = take_number(bench.next_act);
  bench.protections = restored_places(e.marks, bench.text, act, bench.tokens);
  bench.request = e.request;
  bench.request_protections = restored_places(e.request_marks, bench.request, act, bench.tokens);
  bench.request_tokens.clear();
  for (const auto& p : bench.request_protections) {
    if (std::find(bench.request_tokens.begin(), bench.request_tokens.end(), p.token) ==
        bench.request_tokens.end())
      bench.request_tokens.push_back(p.token);
  }
  bench.safe_request = safe_request_text(bench);
  bench.scan_origin = ScanOrigin::OnImport;
  bench.payloads.clear();
  raise_revision(bench);
  bench.kept_at = from;
}

}  // namespace

KeptRow kept_row(const KeptEntry& e) {
  return KeptRow{e.number, e.is_chat, kept_reference_text(e.is_chat, e.number), e.name, e.time,
                 saturated_count(e.marks.size() + e.request_marks.size())};
}

Result<std::vector<KeptRow>> kept_documents(StoreSlot& slot, std::uint32_t conversation) {
  return slot.run([&](Store& store) -> Result<std::vector<KeptRow>> {
    auto record = load_session(store, conversation);
    if (!record) return fail(record.error());
    std::vector<KeptRow> rows;
    if (!*record) return rows;
    for (const auto& e : (*record)->kept) rows.push_back(kept_row(e));
    std::stable_sort(rows.begin(), rows.end(), [](const KeptRow& a, const KeptRow& b) {
      return a.kept != b.kept ? a.kept > b.kept : a.number > b.number;
    });
    return rows;
  });
}

Result<void> restore_kept_entry(Store& store, std::uint32_t conversation, std::uint32_t entry,
                                bool chat, std::uint32_t document) {
  auto record = load_session(store, conversation);
  if (!record) return fail(record.error());
  auto kept = find_kept_entry(*record, conversation, entry, chat);
  if (!kept) return fail(kept.error());
  const KeptRef from{conversation, entry, chat ? KeptKind::Chat : KeptKind::Document};
  // The entry lacks what the user changed since its keeping failed: opened
  // now, a word protected by hand would stand in clear, and the two copies
  // would write over each other once the disk takes them again.
  if (kept_entry_behind(store, from)) {
    if (auto due = due_keeping_outcome(store); !due) return due;
  }
  Bench* bench = find_bench(store, document);
  if (!bench) return fail(invalid_session());
  put_entry_in(*bench, **kept, from);
  return {};
}

Result<void> open_kept_document(StoreSlot& slot, std::uint32_t conversation, std::uint32_t entry,
                                bool chat, std::uint32_t document) {
  return slot.run([&](Store& store) { return restore_kept_entry(store, conversation, entry, chat, document); });
}

}  // namespace quillet
