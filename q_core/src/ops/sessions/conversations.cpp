/*
 * Begins, enters, lists, renames and forgets conversations, whose entries live in the vault while
 * their turns live in a session file each. Functions taking a Store work within the caller's step;
 * those taking a StoreSlot run their own. They share store.open_conversation: beginning and
 * entering set it, forgetting the open one clears it, and conversation_open drops it once an
 * unlocked vault has no such entry. Beginning and entering both go through
 * renew_chat_on_first_entry, which settles the chat that new turns join.
 */
#include "ops/sessions/conversations.h"

#include "platform/checked_math.h"
#include "scanner/registry.h"
#include "vault/session_file.h"
#include "ops/sessions/chats.h"
#include "ops/sessions/session_name.h"
#include "ops/sessions/session_store.h"
#include "ops/conversation_entries.h"
#include "ops/store.h"

#include <algorithm>
#include <utility>

namespace quillet {
namespace {

ApiError no_such_session(std::uint32_t conversation) {
  return payload_refused("there is no session " + std::to_string(conversation));
}

// The word a conversation begun by the core itself is named with.
std::string default_session_word(const std::optional<std::string>& pack) {
  // An absent pack equals neither literal and falls through to the English word.
  if (pack == "ar") return "\u062C\u0644\u0633\u0629";
  if (pack == "de") return "Sitzung";
  return "Session";
}

// An empty pack counts as none, so a row or a vault entry is not given an empty language.
std::optional<std::string> pack_of(const Bench* bench) {
  if (!bench || bench->pack.empty()) return std::nullopt;
  return bench->pack;
}

// A conversation begun while a document with text is open and unnamed would
// leave that document's protected names outside it.
Result<void> check_no_document_left_out(Store& store) {
  // Documents without text do not stand in the way; the first one with text ends the search and is
  // named in the refusal.
  for (const auto& [number, bench] : store.open_documents) {
    if (bench.text.empty()) continue;
    return fail(api_error::SessionWithoutItsDocument{
        "a document is open (bench " + std::to_string(number) +
        ") and this call did not name it, so its protected names could not be moved into the "
        "new session"});
  }
  return {};
}

// The number the vault will give next must not have a file this process
// does not know of: another instance made it.
Result<void> check_next_number_free(Store& store) {
  const auto& dir = store.vault.data_dir();
  const VaultModel* model = store.vault.model();
  // Without a data directory there is no file to collide with, and without a model there is no
  // next number to ask about.
  if (!dir || !model) return {};
  const std::uint32_t next = model->next_session_number;
  auto on_disk = read_session_bytes(store.vault.files(), *dir, next);
  if (!on_disk) return fail(std::move(on_disk.error()));
  // If the next number is 7 and a file for 7 exists that the cache does not hold, beginning is
  // refused; otherwise begin_session would store its blank record over that file.
  if (*on_disk && !store.session_cache.contains(next))
    return fail(api_error::SessionChangedElsewhere{});
  return {};
}

}  // namespace

Result<ConversationRow> begin_session(Store& store, std::string name,
                                      std::optional<std::uint32_t> document) {
  // A number that matches no open document is not refused: the session then begins without marked
  // text or pack, and the check for a document left out is skipped because one was named.
  const Bench* bench = document ? find_bench(store, *document) : nullptr;
  std::optional<std::string_view> marked_text;
  if (bench && !bench->text.empty()) marked_text = bench->text;
  const std::optional<std::string> pack = pack_of(bench);
  if (!document)
    if (auto alone = check_no_document_left_out(store); !alone) return fail(std::move(alone.error()));
  // Both checks come before the vault entry is made, so their refusals leave no entry behind.
  if (auto free = check_next_number_free(store); !free) return fail(std::move(free.error()));

  auto number = begin_session_entry(store.vault, name, marked_text, pack);
  if (!number) return fail(std::move(number.error()));
  store.open_conversation = *number;
  if (auto stored = store_session(store, *number, SessionRecord{}); !stored)
    return fail(std::move(stored.error()));
  // The blank record has no turns, so the chat number does not move. The call marks the
  // conversation as entered in this run; otherwise a later entry would find the turns kept
  // meanwhile and move on to another chat.
  if (auto renewed = renew_chat_on_first_entry(store, *number); !renewed)
    return fail(std::move(renewed.error()));
  // Looked up afresh after the file was stored; the creation time falls back to 0 when no entry is
  // found.
  const SessionEntry* entry = session_entry(store.vault, *number);
  return ConversationRow{*number, std::move(name), entry ? entry->created : 0, 0, 0, pack};
}

Result<ConversationRow> begin_session_for(Store& store, std::uint32_t document) {
  return begin_session(store, default_session_word(pack_of(find_bench(store, document))), document);
}

Result<void> name_session_by_number(Store& store, const ConversationRow& begun) {
  // Must come out as the same word begin_session_for used, which is why it is worked out from the
  // pack carried in the row. With pack "de" and number 7, "Sitzung" becomes "Sitzung 7"; a second
  // call sees a name other than the bare word and changes nothing.
  const std::string word = default_session_word(begun.pack);
  // Named later than begun (its beginning ended by a keeping after it
  // failed), it may bear a name the user gave it meanwhile: that stays.
  if (const SessionEntry* entry = session_entry(store.vault, begun.number); entry && entry->name != word)
    return {};
  return rename_session_entry(store.vault, begun.number, word + " " + std::to_string(begun.number));
}

// Leaves the exchange count at 0, for enter_session to fill in once the conversation is open.
Result<ConversationRow> open_conversation_row(Store& store, std::uint32_t conversation) {
  const SessionEntry* entry = session_entry(store.vault, conversation);
  if (!entry) return fail(no_such_session(conversation));
  // Taken now: keeping a document brought in may lock an idle vault.
  ConversationRow row{conversation, entry->name, entry->created, 0, 0, entry->pack};
  const std::optional<std::uint32_t> before = std::exchange(store.open_conversation, conversation);
  if (auto renewed = renew_chat_on_first_entry(store, conversation); !renewed) {
    // A conversation whose file cannot be read or written would refuse every
    // document kept in it: the one open before stays open instead.
    store.open_conversation = before;
    return fail(std::move(renewed.error()));
  }
  return row;
}

// A file that cannot be loaded counts as 0 exchanges instead of failing, so one damaged file does
// not keep conversations from listing the rest.
std::uint32_t count_exchanges(Store& store, std::uint32_t conversation) {
  auto loaded = load_session(store, conversation);
  return loaded && *loaded ? saturated_count((*loaded)->turns.size()) : 0;
}

Result<ConversationRow> enter_session(Store& store, std::uint32_t conversation) {
  auto row = open_conversation_row(store, conversation);
  if (row) row->exchanges = count_exchanges(store, conversation);
  return row;
}

std::vector<ConversationRow> conversations(StoreSlot& slot) {
  return slot.run([](Store& store) {
    std::vector<ConversationRow> rows;
    if (store.vault.vault_state_of() != VaultState::Unlocked) return rows;
    // Loading a session file leaves the vault's entries as they are.
    for (const auto& e : store.vault.model()->sessions)
      rows.push_back({e.number, e.name, e.created, count_exchanges(store, e.number), 0, e.pack});
    return rows;
  });
}

std::optional<std::uint32_t> conversation_open(StoreSlot& slot) {
  return slot.run([](Store& store) -> std::optional<std::uint32_t> {
    if (!store.open_conversation) return std::nullopt;
    // While the vault is not unlocked the answer is none, but the number is kept, so the
    // conversation shows as open again after unlocking. Only an unlocked vault can tell that the
    // entry is really gone.
    if (store.vault.vault_state_of() != VaultState::Unlocked) return std::nullopt;
    if (session_entry(store.vault, *store.open_conversation)) return store.open_conversation;
    store.open_conversation.reset();
    return std::nullopt;
  });
}

Result<void> conversation_rename(std::uint32_t conversation, std::string_view name,
                                 StoreSlot& slot) {
  // The name is checked before the locked step, so a refused one does not reach the vault.
  auto normalised = session_name(name);
  if (!normalised) return fail(std::move(normalised.error()));
  return slot.run([&](Store& store) {
    return rename_session_entry(store.vault, conversation, std::move(*normalised));
  });
}

Result<void> conversation_set_pack(std::uint32_t conversation, std::string_view pack,
                                   StoreSlot& slot) {
  if (!is_known_language(pack))
    return fail(not_found("\u00AB" + std::string(pack) + "\u00BB is not a language this build knows"));
  return slot.run([&](Store& store) {
    return set_session_pack(store.vault, conversation, std::string(pack));
  });
}

Result<std::string> conversation_forget(std::uint32_t conversation, StoreSlot& slot) {
  return slot.run([&](Store& store) -> Result<std::string> {
    // The entry goes first: if the vault refuses, the session file and the open conversation are
    // left alone. The name it gives back is the answer once the file is deleted too.
    auto name = forget_session_entry(store.vault, conversation);
    if (!name) return name;
    if (store.open_conversation == conversation) store.open_conversation.reset();
    let_go_of_keepings_into(store, conversation);
    if (const auto& dir = store.vault.data_dir()) {
      if (auto deleted =
              delete_session_file(store.vault.files(), store.vault.write_permit(), *dir, conversation);
          !deleted)
        return fail(std::move(deleted.error()));
    }
    return name;
  });
}

std::optional<bool> conversation_document_matches(std::uint32_t document, StoreSlot& slot) {
  return slot.run([&](Store& store) -> std::optional<bool> {
    const Bench* bench = find_bench(store, document);
    if (!store.open_conversation || !bench || bench->text.empty()) return std::nullopt;
    // No answer covers two cases: there is nothing to compare, or the vault cannot tell. A caller
    // must not read it as a mismatch.
    switch (document_matches_session(store.vault, *store.open_conversation, bench->text)) {
      case DocumentMatch::Yes: return true;
      case DocumentMatch::No: return false;
      case DocumentMatch::Unknown: return std::nullopt;
    }
    return std::nullopt;
  });
}

}  // namespace quillet
