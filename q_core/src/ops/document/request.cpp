/*
 * Sets and reads the request of a document. set_question scans the text first, then replaces the
 * request, its places, tokens and protected form in one locked step, and reads the protected form
 * back in another. The document is looked up anew in each step, since it may be gone between them.
 */
#include "ops/document/request.h"

#include "text/offsets.h"
#include "ops/document/request_scan.h"
#include "ops/document/keeping.h"
#include "ops/store.h"

namespace quillet {

std::vector<Protection> request_protections_from_marks(std::string_view request,
                                                       const std::vector<Mark>& marks) {
  const OffsetIndex index(request);
  std::vector<Protection> out;
  for (const Mark& mark : marks) {
    if (!mark.token || mark.span.start >= mark.span.end) continue;
    // Marks count UTF-16 units, protections count bytes. In "é1" the digit is units 1 to 2 but
    // bytes 2 to 3, as é takes two bytes in UTF-8.
    const auto start = index.unit_to_byte(mark.span.start);
    const auto end = index.unit_to_byte(mark.span.end);
    if (!start || !end) continue;
    Protection p;
    p.token = *mark.token;
    p.start = *start;
    p.end = *end;
    p.reason = mark.reason;
    p.scope = Scope::Conversation;
    p.source = mark.source;
    p.kind = mark.kind;
    // Places keep the order of the marks; nothing is sorted here.
    out.push_back(std::move(p));
  }
  return out;
}

Result<QuestionView> set_question(StoreSlot& slot, std::uint32_t document, std::string request) {
  auto scan = request_scan(slot, document, {request});
  if (!scan) return fail(scan.error());
  // One text was handed to the scan, so the first list of marks is the one for it.
  std::vector<Mark> marks = std::move(scan->marks.front());
  auto set = slot.run([&](Store& store) -> Result<void> {
    Bench* bench = find_bench(store, document);
    if (!bench) return fail(invalid_session());
    // Must run before the request is moved into the bench on the next statement, because the
    // offsets are resolved against its text.
    bench->request_protections = request_protections_from_marks(request, marks);
    bench->request = std::move(request);
    bench->request_tokens = std::move(scan->tokens);
    // Built from the bench, so it follows the replacement of the request and its places.
    bench->safe_request = safe_request_text(*bench);
    raise_revision(*bench);
    // Kept only once the new request stands, so that its conversation holds
    // this question and its places, not the one before.
    persist_bench(store, document);
    return {};
  });
  if (!set) return fail(set.error());
  bump_revision(slot);
  return slot.run([&](Store& store) -> Result<QuestionView> {
    const Bench* bench = find_bench(store, document);
    if (!bench) return fail(invalid_session());
    return QuestionView{bench->safe_request, std::move(marks)};
  });
}

Result<QuestionView> question(StoreSlot& slot, std::uint32_t document) {
  return slot.run([&](Store& store) -> Result<QuestionView> {
    const Bench* bench = find_bench(store, document);
    if (!bench) return fail(invalid_session());
    return QuestionView{bench->safe_request, {}};
  });
}

}  // namespace quillet
