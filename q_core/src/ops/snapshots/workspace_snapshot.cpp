/*
 * Fills one WorkspaceSnapshot through a chain of locked steps; later steps look the document up
 * again by its number, since it may change or close while the lock is free. A step that fails ends
 * the whole snapshot, except that a refused payload is carried along as its trouble. The document
 * view and the entered text come from the same step, while the counts are worked out without the
 * lock from findings already copied. The entered text joins the document's and the request's marks
 * into one list.
 */
#include "ops/snapshots/workspace_snapshot.h"

#include "platform/checked_math.h"
#include "text/offsets.h"
#include "ops/store.h"

#include <algorithm>
#include <iterator>

namespace quillet {
namespace {

// Request places count bytes from the start of the request; offset moves them into the combined
// text before the index turns them into units. With offset 12, a place at bytes 3 to 7 is looked
// up as 15 to 19.
Result<void> add_request_marks(const Bench& bench, const OffsetIndex& index, std::size_t offset,
                               std::vector<Mark>& marks) {
  for (const auto& p : bench.request_protections) {
    auto span = unit_span(index, p.start + offset, p.end + offset);
    if (!span) return fail(span.error());
    marks.push_back(Mark{*span, MarkState::Protected, p.token, p.kind, p.source, p.decided_by_you,
                         p.reason, std::nullopt});
  }
  return {};
}

// Suggested is tested first, so a waiting finding counts as need_your_word whatever decided_by_you
// says, and each finding counts once. This adds to what is there, so it must run once, on counters
// still at zero.
void count_findings(WorkspaceSnapshot& snap) {
  for (const auto& f : snap.findings) {
    if (f.state == MarkState::Suggested) ++snap.need_your_word;
    else if (f.decided_by_you) ++snap.protected_by_you;
    else ++snap.protected_automatically;
  }
}

Result<void> read_document_facts(StoreSlot& slot, std::uint32_t number, WorkspaceSnapshot& snap) {
  return slot.run([&](Store& store) -> Result<void> {
    const Bench* bench = find_bench(store, number);
    if (!bench) return fail(invalid_session());
    for (const auto& [answer, _] : bench->answers) snap.answers.push_back(answer);
    snap.profile = bench->profile;
    snap.pack = bench->pack;
    snap.document_revision = bench->revision;
    // Only the document's own protections count here; request_protections are not asked.
    snap.can_undo = !bench->protections.empty();
    snap.scan_origin = bench->scan_origin;
    snap.normal = bench->normal_words;
    return {};
  });
}

// The document view and the entered text share the document's marks, so
// both come from one locked step that builds them once.
Result<void> read_document_and_question(StoreSlot& slot, std::uint32_t number, WorkspaceSnapshot& snap) {
  return slot.run([&](Store& store) -> Result<void> {
    const Bench* bench = find_bench(store, number);
    if (!bench) return fail(invalid_session());
    auto document = build_document_view(*bench);
    if (!document) return fail(document.error());
    auto question = entered_text_with(*bench, document->marks);
    if (!question) return fail(question.error());
    // Moved only now, because entered_text_with still reads the view's marks above.
    snap.document = std::move(*document);
    snap.question = std::move(*question);
    return {};
  });
}

// Nothing to send and a refused payload leave the snapshot without one. The
// payload is built and read in one step: a document keeps only its newest
// payloads, so those other calls build in between could push it out first.
Result<void> read_payload(StoreSlot& slot, std::uint32_t number, const SnapshotSteps& steps,
                          WorkspaceSnapshot& snap, std::optional<ApiError>& refusal) {
  return slot.run([&](Store& store) -> Result<void> {
    auto handle = steps.build(store, number);
    if (!handle) {
      // Leaves refusal unset, so the caller goes on to show last_error.
      if (handle.error().is<api_error::NothingToSend>()) return {};
      if (handle.error().is<api_error::PayloadRefused>()) {
        refusal = handle.error();
        return {};
      }
      return fail(handle.error());
    }
    auto view = payload_view_in_step(store, *handle);
    if (!view) return fail(view.error());
    snap.payload = std::move(*view);
    snap.payload_handle = *handle;
    return {};
  });
}

}  // namespace

Result<EnteredText> entered_text_with(const Bench& bench, const std::vector<Mark>& document_marks) {
  EnteredText entered{combined_text(bench), 0, {}};
  const OffsetIndex index(entered.text);
  const std::size_t offset = request_offset_in_combined_text(bench);
  std::vector<Mark> request_marks;
  if (auto added = add_request_marks(bench, index, offset, request_marks); !added)
    return fail(added.error());
  // The request stands behind the document, so its marks follow the
  // document's, which are already by start.
  std::stable_sort(request_marks.begin(), request_marks.end(),
                   [](const Mark& a, const Mark& b) { return a.span.start < b.span.start; });
  entered.marks.reserve(document_marks.size() + request_marks.size());
  entered.marks.insert(entered.marks.end(), document_marks.begin(), document_marks.end());
  std::move(request_marks.begin(), request_marks.end(), std::back_inserter(entered.marks));
  // The offset counts bytes, request_start UTF-16 units: after "é " in UTF-8, byte 3 becomes unit
  // 2.
  auto start = index.byte_to_unit(offset);
  if (!start) return fail(start.error());
  entered.request_start = saturated_count(*start);
  return entered;
}

Result<EnteredText> entered_text(const Bench& bench) {
  auto document = build_document_view(bench);
  if (!document) return fail(document.error());
  return entered_text_with(bench, document->marks);
}

Result<WorkspaceSnapshot> workspace_snapshot(StoreSlot& slot, std::uint32_t number,
                                             const SnapshotSteps& steps) {
  // Called with no step under way, so the hook may use the slot itself without waiting for a lock
  // this thread holds.
  const auto between = [&] {
    if (steps.between_steps) steps.between_steps();
  };
  WorkspaceSnapshot snap;
  snap.session = number;
  // This polled read keeps nothing that is due, but a later step does so first; if that changes
  // last_error, the store's revision rises above the one stamped here.
  snap.revision = store_revision(slot);
  between();
  if (auto read = read_document_and_question(slot, number, snap); !read) return fail(read.error());
  between();
  auto findings = list_findings(slot, number);
  if (!findings) return fail(findings.error());
  snap.findings = std::move(*findings);
  between();
  auto tokens = list_tokens(slot, number);
  if (!tokens) return fail(tokens.error());
  snap.tokens = std::move(*tokens);
  snap.token_count = saturated_count(snap.tokens.size());
  between();
  snap.vault_state = vault_state(slot);
  between();
  if (auto facts = read_document_facts(slot, number, snap); !facts) return fail(facts.error());
  count_findings(snap);
  between();
  std::optional<ApiError> refusal;
  if (auto payload = read_payload(slot, number, steps, snap, refusal); !payload)
    return fail(payload.error());
  between();
  // A refusal wins over last_error. Without one, the step first retries keepings that failed, so
  // last_error is read as that retry left it.
  snap.trouble = refusal ? refusal : slot.run([](Store& store) { return store.last_error; });
  return snap;
}

}  // namespace quillet
