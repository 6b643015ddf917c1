/*
 * Stores a new pack or profile on the bench, rescans the document under it, then reads the session
 * revision for the answer. Each of these is a locked step of its own, and the first one that fails
 * ends the switch with its error. The order matters because the scan takes its languages and lists
 * from what the bench holds at that moment.
 */
#include "ops/document/switch_reading.h"

#include "platform/checked_math.h"
#include "scanner/registry.h"
#include "ops/conversation_entries.h"
#include "ops/document/open_documents.h"
#include "ops/document/scanning.h"
#include "ops/document/token_rows.h"
#include "ops/document/keeping.h"

#include <algorithm>

namespace quillet {
namespace {

template <class Change>
Result<void> change_bench(StoreSlot& slot, std::uint32_t number, Change change) {
  return slot.run([&](Store& store) -> Result<void> {
    Bench* bench = find_bench(store, number);
    if (!bench) return fail(invalid_session());
    change(*bench);
    return {};
  });
}

Result<void> set_session_pack_locked(StoreSlot& slot, std::string_view pack) {
  return slot.run([&](Store& store) -> Result<void> {
    // With no conversation open there is nothing to remember the pack in, and that counts as
    // success, so the switch goes on to the rescan.
    if (!store.open_conversation) return {};
    return set_session_pack(store.vault, *store.open_conversation, std::string(pack));
  });
}

}  // namespace

Result<RescanCounts> rescan_locked(StoreSlot& slot, std::uint32_t number) {
  return slot.run([&](Store& store) -> Result<RescanCounts> {
    Bench* bench = find_bench(store, number);
    if (!bench) return fail(invalid_session());
    const ScanInputs inputs = scan_inputs(store, *bench);
    // Has to be counted before rescan_bench, which may protect further places: with two tokens now
    // and a third added by the scan, the answer is still 2.
    const std::uint32_t tokens = saturated_count(distinct_tokens(bench->protections).size());
    const std::uint32_t missed = rescan_bench(*bench, inputs);
    // Runs inside the step, so what is stored is the bench as this rescan left it.
    persist_bench(store, number);
    return RescanCounts{tokens, missed};
  });
}

Result<RescanOutcome> switch_pack(StoreSlot& slot, std::uint32_t number, std::string_view pack) {
  // Checked before anything is changed, so an unknown code leaves both the bench and the
  // conversation as they were.
  if (!is_known_language(pack))
    return fail(not_found("\u00AB" + std::string(pack) + "\u00BB is not a language this build knows"));
  if (auto set = change_bench(slot, number, [&](Bench& b) { b.pack = std::string(pack); }); !set)
    return fail(set.error());
  if (auto kept = set_session_pack_locked(slot, pack); !kept) return fail(kept.error());
  auto counts = rescan_locked(slot, number);
  if (!counts) return fail(counts.error());
  auto revision = session_revision(slot, number);
  if (!revision) return fail(revision.error());
  return RescanOutcome{counts->missed, *revision};
}

Result<SwitchOutcome> switch_profile(StoreSlot& slot, std::uint32_t number,
                                     std::optional<std::string> profile) {
  // An absent profile takes the document out of its profile. Moving from the captured value works
  // because change_bench calls the lambda at most once.
  if (auto set = change_bench(slot, number, [&](Bench& b) { b.profile = std::move(profile); }); !set)
    return fail(set.error());
  auto counts = rescan_locked(slot, number);
  if (!counts) return fail(counts.error());
  auto revision = session_revision(slot, number);
  if (!revision) return fail(revision.error());
  return SwitchOutcome{counts->tokens, *revision};
}

}  // namespace quillet
