#include "ops/asking/asking.h"

#include "platform/clock.h"
#include "text/trim.h"
#include "ops/asking/answers.h"
#include "ops/asking/earlier_turns.h"
#include "ops/payload.h"
#include "ops/asking/payload_check.h"
#include "ops/asking/payload_sending.h"
#include "ops/document/request_scan.h"
#include "ops/provider/resolve_provider.h"
#include "ops/document/keeping.h"
#include "ops/store.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>

namespace quillet {
namespace {

inline constexpr std::string_view kBetweenSystemTexts = "\n\n";

// The handle still names a payload of the document as it is, and the
// document has no finding left that waits for the user's word.
Result<void> ready_to_ask(StoreSlot& slot, const PayloadHandle& handle) {
  if (auto checked = check_handle(slot, handle); !checked) return checked;
  return refuse_while_waiting(slot, handle.session);
}

// Texts that go beside the payload are protected as the request is; their
// tokens join the payload so that the answer may name them.
Result<std::vector<std::string>> protect_beside(StoreSlot& slot, const PayloadHandle& handle,
                                                std::vector<std::string> texts) {
  auto scan = request_scan(slot, handle.session, std::move(texts));
  if (!scan) return fail(scan.error());
  persist_bench_locked(slot, handle.session);
  if (!scan->tokens.empty()) {
    if (auto added = add_payload_tokens(slot, handle, scan->tokens); !added)
      return fail(added.error());
  }
  return std::move(scan->texts);
}

std::string system_text(const std::vector<std::string>& instructions,
                        const std::vector<std::string>& blocks) {
  std::string joined;
  for (const auto* texts : {&instructions, &blocks}) {
    for (const std::string& text : *texts) {
      if (is_blank(text)) continue;
      if (!joined.empty()) joined += kBetweenSystemTexts;
      joined += text;
    }
  }
  return joined;
}

// The system text leaves beside the payload, so it passes the same check.
Result<void> check_system_text(StoreSlot& slot, std::uint32_t document, const std::string& system) {
  if (system.empty()) return {};
  return slot.run([&](Store& store) -> Result<void> {
    const Bench* bench = find_bench(store, document);
    if (!bench) return fail(invalid_session());
    Payload beside;
    beside.text = system;
    return check_payload(beside, *bench);
  });
}

std::uint32_t elapsed_milliseconds(std::chrono::steady_clock::duration elapsed) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
  return static_cast<std::uint32_t>(
      std::clamp<std::int64_t>(ms, 0, std::numeric_limits<std::uint32_t>::max()));
}

struct ProviderReply {
  std::string text;
  ModelUsage usage;
};

Result<ProviderReply> ask_provider(StoreSlot& slot, std::string_view provider,
                                   const std::optional<std::string>& model, std::string_view system,
                                   const PayloadHandle& handle) {
  auto resolved = resolve_provider(provider, slot);
  if (!resolved) return fail(resolved.error());
  const ProviderEntry& entry = resolved->entry;
  // Used as given: a model id may carry blanks on purpose.
  std::string chosen = model && !is_blank(*model) ? *model : entry.model;
  const Clock& clock = slot.run([](Store& store) -> const Clock& { return store.vault.clock(); });
  const auto start = clock.monotonic_now();
  SendOutcome outcome = send_within_limit(
      slot, handle, SendTo{provider, entry.credential, entry.address, chosen}, system);
  const std::uint32_t milliseconds = elapsed_milliseconds(clock.monotonic_now() - start);
  if (!outcome.result) return fail(outcome.result.error());
  ChatAnswer& answer = *outcome.result;
  return ProviderReply{std::move(answer.text),
                       ModelUsage{std::string(provider), std::move(chosen), answer.request_tokens,
                                  answer.answer_tokens, milliseconds, true}};
}

// The answer is kept before its payload counts as sent, so the payload
// cannot be dropped in between. A turn that could not be recorded is shown
// as the store's last error, after the persist that would overwrite it.
Result<AnswerId> keep_answer(StoreSlot& slot, const PayloadHandle& handle, std::string text,
                             TurnVia via) {
  auto taken = ingest_model_answer(slot, handle, std::move(text), std::move(via));
  record_send_outcome(slot, handle, true);
  if (!taken) return fail(taken.error());
  slot.run([&](Store& store) {
    persist_bench(store, handle.session);
    if (taken->turn_failure) set_last_error(store, *taken->turn_failure);
  });
  return taken->id;
}

// The provider has answered and cannot be asked again: an answer no
// document can keep (the document was closed meanwhile) still comes back,
// without a number, and why it was not kept is the store's last error.
std::optional<AnswerId> keep_answer_or_say_why(StoreSlot& slot, const PayloadHandle& handle,
                                               std::string text, TurnVia via) {
  auto kept = keep_answer(slot, handle, std::move(text), std::move(via));
  if (kept) return *kept;
  slot.run([&](Store& store) { set_last_error(store, kept.error()); });
  return std::nullopt;
}

}  // namespace

Result<ModelAnswer> ask_model(StoreSlot& slot, const PayloadHandle& handle, std::string_view provider,
                              std::optional<std::string> model, std::vector<std::string> instructions) {
  if (auto ready = ready_to_ask(slot, handle); !ready) return fail(ready.error());
  auto told = protect_beside(slot, handle, std::move(instructions));
  if (!told) return fail(told.error());
  auto turns = slot.run([](Store& store) { return earlier_turns(store); });
  if (!turns) return fail(turns.error());
  // A recorded or pasted exchange may hold real values as well.
  std::vector<std::string> earlier;
  if (!turns->blocks.empty()) {
    auto protected_blocks = protect_beside(slot, handle, std::move(turns->blocks));
    if (!protected_blocks) return fail(protected_blocks.error());
    earlier = std::move(*protected_blocks);
  }
  const std::string system = system_text(*told, earlier);
  if (auto checked = check_system_text(slot, handle.session, system); !checked)
    return fail(checked.error());
  auto reply = ask_provider(slot, provider, model, system, handle);
  if (!reply) return fail(reply.error());
  auto id = keep_answer_or_say_why(slot, handle, reply->text,
                                   turn_via::Through{std::string(provider), reply->usage.model});
  return ModelAnswer{id, std::move(reply->text), std::move(reply->usage)};
}

Result<AnswerId> send(StoreSlot& slot, const PayloadHandle& handle, std::string_view provider) {
  if (auto ready = ready_to_ask(slot, handle); !ready) return fail(ready.error());
  auto resolved = resolve_provider(provider, slot);
  if (!resolved) return fail(resolved.error());
  const ProviderEntry& entry = resolved->entry;
  SendOutcome outcome = send_within_limit(
      slot, handle, SendTo{provider, entry.credential, entry.address, entry.model}, {});
  if (!outcome.result) return fail(outcome.result.error());
  return keep_answer(slot, handle, std::move(outcome.result->text),
                     turn_via::Through{std::string(provider), entry.model});
}

}  // namespace quillet
