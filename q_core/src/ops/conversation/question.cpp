/*
 * Finds the known spellings of a document in its question and stores the question with those
 * places on the bench. The work takes two steps on the slot: the first changes and persists the
 * bench and works out the marks, the second reads the text to send. Between them the store's
 * revision rises. Protections are held as byte offsets, and the marks are converted from them at
 * the end.
 */
#include "ops/conversation/question.h"

#include "text/offsets.h"
#include "text/trim.h"
#include "text/word_search.h"
#include "ops/open_documents.h"

#include <algorithm>

namespace quillet {
namespace {

// Every whole-word place of a protected spelling in the question, earlier
// first and longer first; a place that overlaps one taken before is dropped.
std::vector<Protection> protected_places(const Bench& bench, std::string_view request) {
  std::vector<Protection> found;
  for (const auto& [token, entry] : bench.tokens) {
    std::vector<std::string_view> spellings{entry.value};
    spellings.insert(spellings.end(), entry.aliases.begin(), entry.aliases.end());
    for (const std::string_view spelling : spellings) {
      if (is_blank(spelling)) continue;
      for (const ByteSpan& place : find_ignoring_case(request, spelling)) {
        Protection p;
        p.token = token;
        p.start = place.start;
        p.end = place.end;
        p.reason = std::string(kAlreadyProtectedReason);
        p.source = Source::Vault;
        p.kind = entry.kind;
        found.push_back(std::move(p));
      }
    }
  }
  // Places 0-4, 0-9 and 5-9 sort as 0-9, 0-4, 5-9, and the loop below then keeps just 0-9.
  std::stable_sort(found.begin(), found.end(), [](const Protection& a, const Protection& b) {
    return a.start != b.start ? a.start < b.start : a.end > b.end;
  });
  std::vector<Protection> kept;
  for (auto& p : found) {
    // Kept places are in order and disjoint, so comparing with the last one is enough; a place
    // that starts exactly where it ends is kept.
    if (!stands_in(p, request) || (!kept.empty() && p.start < kept.back().end)) continue;
    kept.push_back(std::move(p));
  }
  return kept;
}

Result<std::vector<Mark>> request_marks(const Bench& bench) {
  const OffsetIndex index(bench.request);
  std::vector<Mark> marks;
  for (const auto& p : bench.request_protections) {
    auto span = unit_span(index, p.start, p.end);
    if (!span) return fail(span.error());
    marks.push_back(Mark{*span, MarkState::Protected, p.token, p.kind, p.source, false, p.reason, std::nullopt});
  }
  return marks;
}

}  // namespace

Result<QuestionView> set_question(StoreSlot& slot, std::uint32_t document, std::string request) {
  auto marks = slot.run([&](Store& store) -> Result<std::vector<Mark>> {
    Bench* bench = find_bench(store, document);
    if (!bench) return fail(invalid_session());
    // Must come before the move on the next line, which gives the text away.
    bench->request_protections = protected_places(*bench, request);
    bench->request = std::move(request);
    bench->sent_request_tokens.clear();
    // A token found at several places is listed once, in the order of first appearance.
    for (const auto& p : bench->request_protections)
      if (std::find(bench->sent_request_tokens.begin(), bench->sent_request_tokens.end(), p.token) ==
          bench->sent_request_tokens.end())
        bench->sent_request_tokens.push_back(p.token);
    bench->sent_request = safe_request_text(*bench);
    raise_revision(*bench);
    persist_bench(store, document);
    return request_marks(*bench);
  });
  if (!marks) return fail(marks.error());
  bump_revision(slot);
  return slot.run([&](Store& store) -> Result<QuestionView> {
    // Looked up afresh, since the document may have gone between the two steps.
    const Bench* bench = find_bench(store, document);
    if (!bench) return fail(invalid_session());
    return QuestionView{bench->sent_request, std::move(*marks)};
  });
}

}  // namespace quillet
