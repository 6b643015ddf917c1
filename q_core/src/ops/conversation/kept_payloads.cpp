/*
 * Builds payloads from an open document, keeps them in its bench and shows them again by handle.
 * build_payload stamps the handle with the bench's revision, and payload_view later compares that
 * stamp and the payload's own with the revision the bench has by then. Each runs as one locked
 * step, so the bench cannot change halfway through either.
 */
#include "ops/conversation/kept_payloads.h"

#include "text/trim.h"
#include "ops/open_documents.h"

#include <algorithm>

namespace quillet {
namespace {

// The open conversation as a payload names it, while the vault holds it.
std::optional<PayloadSession> open_session_entry(const Store& store) {
  const VaultModel* model = store.vault.model();
  if (!model || !store.open_conversation) return std::nullopt;
  for (const auto& s : model->sessions)
    if (s.number == *store.open_conversation) return PayloadSession{s.number, s.name};
  return std::nullopt;
}

// The document's text with its question, or the question alone.
Result<Payload> next_payload(const Store& store, Bench& bench) {
  const std::uint32_t number = take_number(bench.next_payload);
  // A document with text goes through payload_text, which puts the tokens in itself; a question
  // alone is passed on in its sent form, which already carries them.
  if (!bench.text.empty()) return payload_text(bench, number, open_session_entry(store));
  return make_payload(bench, number, open_session_entry(store), bench.sent_request,
                      bench.sent_request_tokens, KeptRef{}, payload_origin::kNextPayload);
}

}  // namespace

Result<PayloadHandle> build_payload(StoreSlot& slot, std::uint32_t document) {
  return slot.run([&](Store& store) -> Result<PayloadHandle> {
    Bench* bench = find_bench(store, document);
    if (!bench) return fail(invalid_session());
    // Tested before a number is taken, so an empty document leaves no gap in the payload numbers.
    if (bench->text.empty() && is_blank(bench->sent_request)) return fail(api_error::NothingToSend{});
    auto payload = next_payload(store, *bench);
    if (!payload) return fail(payload.error());
    const PayloadHandle handle{payload->number, document, bench->revision};
    bench->payloads.insert_or_assign(payload->number, std::move(*payload));
    while (bench->payloads.size() > kKeptPayloads) bench->payloads.erase(bench->payloads.begin());
    return handle;
  });
}

Result<PayloadView> payload_view(StoreSlot& slot, const PayloadHandle& handle) {
  return slot.run([&](Store& store) -> Result<PayloadView> {
    const Bench* bench = find_bench(store, handle.session);
    if (!bench) return fail(invalid_session());
    const auto it = bench->payloads.find(handle.payload);
    // A payload may be gone because newer ones pushed it out or because a change of naming cleared
    // them all.
    if (it == bench->payloads.end()) return fail(api_error::InvalidHandle{});
    const Payload& payload = it->second;
    // A payload built at revision 3 of a document now at 4 fails with 4 and 3. The second test
    // catches a handle that names another revision although the payload itself is current.
    if (payload.document_revision != bench->revision)
      return fail(api_error::StalePayload{bench->revision, payload.document_revision});
    if (handle.revision != bench->revision)
      return fail(api_error::StalePayload{bench->revision, handle.revision});
    return payload_view_of(payload);
  });
}

}  // namespace quillet
