/*
 * Moves one kept payload through Free, Taken and Sent around a provider call. send_within_limit
 * takes the payload in one locked step, builds, measures and sends the request outside any step,
 * and records a failure in a second one. No pointer into the store crosses from step to step: each
 * looks the payload up again by its handle and copes with it being gone.
 */
#include "ops/asking/payload_sending.h"

#include "platform/checked_math.h"
#include "providers/catalogue.h"
#include "ops/payload.h"
#include "ops/asking/payloads.h"
#include "ops/store.h"

#include <algorithm>
#include <string>

namespace quillet {
namespace {

// The payload a handle names, still of the document's revision. Inside a step.
Result<Payload*> current_payload(Store& store, const PayloadHandle& handle) {
  auto kept = kept_payload(store, handle);
  if (!kept) return fail(kept.error());
  const std::uint32_t now = kept->bench->revision;
  // Built at revision 7 with the document now at 8, a payload fails here with StalePayload{8, 7}.
  // keep_payload gives handle and payload the same revision, so the next test is for a handle that
  // did not come unchanged from there.
  if (kept->payload->document_revision != now)
    return fail(api_error::StalePayload{now, kept->payload->document_revision});
  if (handle.revision != now) return fail(api_error::StalePayload{now, handle.revision});
  return kept->payload;
}

ApiError too_large(std::size_t bytes, const Provider& preset) {
  // Whole KiB, rounded down: 2,621,440 bytes become 2560. The clamp comes before the cast, so a
  // huge size cannot wrap to a small figure.
  const auto kib = static_cast<std::uint32_t>(std::min<std::size_t>(bytes / 1024, UINT32_MAX));
  const std::uint32_t limit_kib = preset.max_request_bytes() / 1024;
  return network_refused(network_refusal::PayloadTooLarge{kib, limit_kib},
                         "this request is " + std::to_string(kib) + " KiB and " +
                             std::string(preset.display_name()) + " accepts " +
                             std::to_string(limit_kib) + " KiB in one request");
}

}  // namespace

Result<void> check_handle(StoreSlot& slot, const PayloadHandle& handle) {
  return slot.run([&](Store& store) -> Result<void> {
    auto payload = current_payload(store, handle);
    if (!payload) return fail(payload.error());
    return {};
  });
}

Result<void> refuse_while_waiting(StoreSlot& slot, std::uint32_t document) {
  return slot.run([&](Store& store) -> Result<void> {
    const Bench* bench = find_bench(store, document);
    if (!bench) return fail(invalid_session());
    const auto waiting = std::ranges::count_if(bench->findings, is_waiting);
    if (waiting > 0)
      return fail(api_error::OpenSuggestions{saturated_count(static_cast<std::size_t>(waiting))});
    return {};
  });
}

Result<SecretText> take_payload_for_sending(StoreSlot& slot, const PayloadHandle& handle) {
  return slot.run([&](Store& store) -> Result<SecretText> {
    auto payload = current_payload(store, handle);
    if (!payload) return fail(payload.error());
    // Test and mark share one step, so of two sends racing for this payload only one finds it
    // Free.
    if ((*payload)->sent != SendState::Free) return fail(api_error::PayloadAlreadySent{});
    (*payload)->sent = SendState::Taken;
    return SecretText((*payload)->text);
  });
}

void record_send_outcome(StoreSlot& slot, const PayloadHandle& handle, bool may_have_arrived) {
  slot.run([&](Store& store) {
    // Revisions are not compared here, unlike in current_payload: the document may have changed
    // during the call, and a payload left Taken could be neither trimmed nor sent again.
    auto kept = kept_payload(store, handle);
    if (!kept) return;
    kept->payload->sent = may_have_arrived ? SendState::Sent : SendState::Free;
  });
}

Result<void> add_payload_tokens(StoreSlot& slot, const PayloadHandle& handle,
                                const std::vector<std::string>& tokens) {
  return slot.run([&](Store& store) -> Result<void> {
    auto kept = kept_payload(store, handle);
    if (!kept) return fail(kept.error());
    std::vector<std::string>& listed = kept->payload->tokens;
    // The list grows while it is searched, so repeats among the new tokens are dropped too: with A
    // listed, adding B, A, B gives A, B.
    for (const std::string& token : tokens)
      if (std::ranges::find(listed, token) == listed.end()) listed.push_back(token);
    return {};
  });
}

SendOutcome send_within_limit(StoreSlot& slot, const PayloadHandle& handle, const SendTo& to,
                              std::string_view system) {
  auto preset = find_preset(to.provider);
  if (!preset) return {fail(preset.error()), false};
  // Wipes the copy of the text whatever happens next.
  auto text = take_payload_for_sending(slot, handle);
  if (!text) return {fail(text.error()), false};
  // The limit holds for the request as it leaves: earlier turns sent beside
  // the payload and the escapes of JSON count as well.
  const SecretText body = (*preset)->request_body(to.model, text->view(), system);
  const std::size_t request_bytes = (*preset)->request_bytes(to.model, body);
  // A request of exactly the limit still goes out.
  if (request_bytes > (*preset)->max_request_bytes()) {
    record_send_outcome(slot, handle, false);
    return {fail(too_large(request_bytes, **preset)), false};
  }
  SendOutcome outcome = (*preset)->send_body(to.credential.view(), to.address, body);
  // A failure that may have arrived ends as Sent, so a retry gets PayloadAlreadySent; one that did
  // not arrive frees the payload for the same handle.
  if (!outcome.result) record_send_outcome(slot, handle, outcome.may_have_arrived);
  return outcome;
}

}  // namespace quillet
