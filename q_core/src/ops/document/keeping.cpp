#include "ops/document/keeping.h"

#include "platform/checked_math.h"
#include "text/trim.h"
#include "ops/document/bringing.h"
#include "ops/sessions/conversations.h"
#include "ops/sessions/kept_entries.h"
#include "ops/sessions/returned_text.h"
#include "ops/sessions/session_store.h"
#include "ops/conversation_entries.h"

#include <algorithm>

namespace quillet {
namespace {

// Every token's value but the answer page's marker, which is no word of the
// user's and must not be offered as one.
std::vector<ProtectedWord> protected_words(const Bench& bench) {
  std::vector<ProtectedWord> words;
  for (const auto& [token, entry] : bench.tokens) {
    if (entry.value == kAnswerPageValue) continue;
    words.push_back({entry.value, entry.kind, token});
  }
  return words;
}

// A locked vault remembers nothing, and that is no failure.
Result<void> remember_words(Vault& vault, const Bench& bench) {
  auto remembered = remember_protected_words(vault, protected_words(bench));
  if (!remembered && !remembered.error().is<api_error::VaultLocked>()) return fail(remembered.error());
  return {};
}

KeptMark kept_mark(const Protection& p) {
  KeptMark m;
  m.start = saturated_count(p.start);
  m.end = saturated_count(p.end);
  m.token = p.token;
  m.kind = p.kind;
  m.reach = p.scope;
  m.finder = p.source;
  m.rule = p.reason;
  m.answered = p.decided_by_you;
  m.uncovered = p.missed_by_last_scan;
  return m;
}

std::vector<KeptMark> kept_marks(const std::vector<Protection>& protections) {
  std::vector<KeptMark> marks;
  marks.reserve(protections.size());
  for (const auto& p : protections) marks.push_back(kept_mark(p));
  return marks;
}

// A typed question alone is kept once the user protected a word of it by hand.
bool worth_keeping(const Bench& bench) {
  return !is_blank(bench.text) ||
         std::any_of(bench.request_protections.begin(), bench.request_protections.end(),
                     [](const Protection& p) { return p.source == Source::ByHand; });
}

// The open conversation, or a new one; none when no vault can hold one.
Result<std::optional<std::uint32_t>> chosen_conversation(Store& store, std::uint32_t document) {
  const bool unlocked = store.vault.vault_state_of() == VaultState::Unlocked;
  if (unlocked && store.open_conversation && session_entry(store.vault, *store.open_conversation))
    return store.open_conversation;
  if (unlocked) store.open_conversation.reset();
  auto begun = begin_default_session(store, document);
  if (begun) return *begun;
  if (begun.error().is<api_error::VaultLocked>()) return std::nullopt;
  return fail(begun.error());
}

// The rest of a beginning the core made for the document: the document
// brought into the conversation's naming, and the conversation named by its
// number ("Sitzung 4").
Result<void> end_the_begin(Store& store, std::uint32_t conversation, std::uint32_t document) {
  take_conversation_naming(store, conversation, document);
  if (const SessionEntry* entry = session_entry(store.vault, conversation)) {
    const ConversationRow begun{conversation, entry->name, entry->created, 0, 0, entry->pack};
    if (auto named = name_session_by_number(store, begun); !named) return named;
  }
  if (Bench* bench = find_bench(store, document)) bench->unfinished_begin.reset();
  return {};
}

// Where a keeping that failed goes again: the conversation it went into, or
// else the one the document stands kept in, while the vault still has it.
// Not the open one: the user may have gone elsewhere since, and the
// document's tokens are named for its own.
std::optional<std::uint32_t> own_conversation(Store& store, const Bench& bench) {
  if (store.vault.vault_state_of() != VaultState::Unlocked) return std::nullopt;
  if (bench.keeping_into && session_entry(store.vault, *bench.keeping_into)) return bench.keeping_into;
  if (bench.kept_at.kind != KeptKind::NotKept && session_entry(store.vault, bench.kept_at.session))
    return bench.kept_at.session;
  return std::nullopt;
}

}  // namespace

KeptEntry kept_entry_of(const Bench& bench, std::uint32_t number, bool is_chat, std::uint64_t time) {
  KeptEntry e;
  e.number = number;
  e.is_chat = is_chat;
  e.name = bench.name;
  e.text = bench.text;
  e.time = time;
  e.document_kind = bench.kind;
  e.pages = bench.pages;
  e.size = bench.file_size;
  e.readable_percent = bench.readable_percent;
  e.marks = kept_marks(bench.protections);
  e.exceptions = bench.not_sensitive_texts;
  e.request = bench.request;
  e.request_marks = kept_marks(bench.request_protections);
  e.pack = bench.pack;
  return e;
}

namespace {

// What a keeping that did not fail came to: the document stands kept as it
// is (or needs no keeping), or no unlocked vault could take it.
enum class Keeping { Done, NoVault };

// How a keeping chooses its conversation: as every change does, or again
// after it failed.
enum class Into { Chosen, Own };

bool keep_now(Store& store, std::uint32_t number);

Result<Keeping> keep_here(Store& store, std::uint32_t document, Into into) {
  const Bench* found = find_bench(store, document);
  if (!found || !worth_keeping(*found)) return Keeping::Done;
  const std::optional<std::uint32_t> own =
      into == Into::Own ? own_conversation(store, *found) : std::nullopt;
  auto chosen = own ? Result<std::optional<std::uint32_t>>(own) : chosen_conversation(store, document);
  if (!chosen) return fail(chosen.error());
  if (!*chosen) return Keeping::NoVault;
  const std::uint32_t conversation = **chosen;
  // Beginning a conversation brings the document in and may keep it already.
  Bench* bench = find_bench(store, document);
  if (!bench) return Keeping::Done;
  bench->keeping_into = conversation;
  if (bench->unfinished_begin == conversation) {
    if (auto ended = end_the_begin(store, conversation, document); !ended) return fail(ended.error());
  }

  const KeptRef before = bench->kept_at;
  const bool kept_here = before.kind != KeptKind::NotKept && before.session == conversation;
  const bool is_chat = kept_here ? before.kind == KeptKind::Chat : bench->name.empty();

  auto loaded = load_session(store, conversation);
  if (!loaded) return fail(loaded.error());
  SessionRecord record = loaded->value_or(SessionRecord{});
  const std::uint32_t number =
      kept_here ? before.entry
                : take_number(is_chat ? record.next_kept_chat : record.next_kept_document);
  KeptEntry entry = kept_entry_of(*bench, number, is_chat, store.vault.clock().unix_now());
  const auto same = std::find_if(record.kept.begin(), record.kept.end(),
                                 [&](const KeptEntry& e) { return is_kept_entry(e, number, is_chat); });
  if (same != record.kept.end()) {
    entry.time = same->time;
    *same = std::move(entry);
  } else {
    record.kept.push_back(std::move(entry));
  }
  if (auto stored = store_session(store, conversation, std::move(record)); !stored) return fail(stored.error());
  // Only now that the new entry stands does the old one go: a failed write
  // above leaves the document kept where it was.
  if (before.kind != KeptKind::NotKept && !kept_here)
    drop_kept_entry(store, before.session, before.entry, before.kind);
  bench->kept_at = KeptRef{conversation, number, is_chat ? KeptKind::Chat : KeptKind::Document};
  bench->keeping_into.reset();
  return Keeping::Done;
}

Result<Keeping> remember_and_keep(Store& store, std::uint32_t number, Into into) {
  const Bench* bench = find_bench(store, number);
  // Nothing left worth keeping: no retry is due, whatever failed before.
  if (into == Into::Own && bench && !worth_keeping(*bench)) return Keeping::Done;
  if (bench && bench->naming.value_key) {
    if (auto remembered = remember_words(store.vault, *bench); !remembered) return fail(remembered.error());
  }
  return keep_here(store, number, into);
}

bool persist(Store& store, std::uint32_t number, Into into) {
  auto kept = remember_and_keep(store, number, into);
  Bench* bench = find_bench(store, number);
  if (!kept) {
    // Left as it is, the document would be kept again only once it changes:
    // a word protected by hand would be missing on disk meanwhile, and
    // missing for good once the document is closed.
    if (bench) {
      bench->keep_failed = true;
      store.keep_document = &keep_now;
    }
    set_last_error(store, kept.error());
    return false;
  }
  // A locked vault keeps nothing: a keeping that failed stays due until an
  // unlocked one takes it.
  if (bench && *kept == Keeping::Done) {
    bench->keep_failed = false;
    bench->keeping_into.reset();
  }
  // Another document kept is no news of one that is not.
  if (!keeping_failed(store)) set_last_error(store, std::nullopt);
  return !bench || !bench->keep_failed;
}

// A keep counts from when it is written, whoever writes it. One that failed
// goes back where it went.
bool keep_now(Store& store, std::uint32_t number) {
  Bench* bench = find_bench(store, number);
  if (bench) bench->answer_kept_at = store.vault.clock().monotonic_now();
  return persist(store, number, bench && bench->keep_failed ? Into::Own : Into::Chosen);
}

}  // namespace

Result<void> keep_in_session(Store& store, std::uint32_t document) {
  auto kept = keep_here(store, document, Into::Chosen);
  if (!kept) return fail(kept.error());
  return {};
}

bool persist_bench(Store& store, std::uint32_t number) { return persist(store, number, Into::Chosen); }

void keep_after_answer(Store& store, std::uint32_t number) {
  Bench* bench = find_bench(store, number);
  if (!bench) return;
  const auto now = store.vault.clock().monotonic_now();
  if (bench->answer_kept_at && now - *bench->answer_kept_at < kAnswerKeepingGap) {
    if (std::find(store.keeping_waits.begin(), store.keeping_waits.end(), number) == store.keeping_waits.end())
      store.keeping_waits.push_back(number);
    store.keep_document = &keep_now;
    // Kept once the gap is over, whether another call comes or not.
    if (store.keeping_alarm) store.keeping_alarm->set(*bench->answer_kept_at + kAnswerKeepingGap - now);
    return;
  }
  std::erase(store.keeping_waits, number);
  keep_now(store, number);
}

Result<void> keep_what_is_due(StoreSlot& slot) {
  // The step keeps what is due before its body, as every step does.
  return slot.run([](Store& store) { return due_keeping_outcome(store); });
}

bool persist_bench_locked(StoreSlot& slot, std::uint32_t number) {
  return slot.run([&](Store& store) { return persist_bench(store, number); });
}

Result<void> keep_in_session_locked(StoreSlot& slot, std::uint32_t document) {
  return slot.run([&](Store& store) { return keep_in_session(store, document); });
}

Result<void> keep_an_import(StoreSlot& slot, std::uint32_t document) {
  return slot.run([&](Store& store) -> Result<void> {
    auto kept = keep_in_session(store, document);
    if (kept) return {};
    if (Bench* bench = find_bench(store, document)) bench->keep_failed = false;
    std::erase(store.keeping_waits, document);
    if (!keeping_failed(store)) set_last_error(store, std::nullopt);
    return kept;
  });
}

std::uint32_t bring_document_into_conversation(Store& store, std::uint32_t conversation,
                                               std::optional<std::uint32_t> document) {
  const auto moved = take_conversation_naming(store, conversation, document);
  if (!moved) return 0;
  persist_bench(store, *document);
  return *moved;
}

Result<std::uint32_t> begin_default_session(Store& store, std::uint32_t document) {
  const std::optional<std::uint32_t> before = store.open_conversation;
  auto begun = begin_session_for(store, document);
  // Its entry made and opened: until the rest is done, the next keeping of
  // the document into it ends the beginning (keep_here), as a retry would
  // otherwise keep it there unnamed and in tokens of its own.
  if (store.open_conversation && store.open_conversation != before) {
    if (Bench* bench = find_bench(store, document)) {
      bench->unfinished_begin = store.open_conversation;
      bench->keeping_into = store.open_conversation;
    }
  }
  if (!begun) return fail(std::move(begun.error()));
  if (auto ended = end_the_begin(store, begun->number, document); !ended) return fail(std::move(ended.error()));
  persist_bench(store, document);
  return begun->number;
}

}  // namespace quillet
