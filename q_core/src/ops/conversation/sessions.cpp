/*
 * Ties a conversation's entry in the vault's model to its session file, which is read and written
 * with the entry's key. Loading and storing therefore look up the entry first, and beginning a
 * conversation creates the entry before the file. Adding a turn loads the record, appends to it
 * and writes it back whole. The store's session cache is brought up to date after a successful
 * read or write.
 */
#include "ops/conversation/sessions.h"

#include "platform/checked_math.h"
#include "vault/session_file.h"
#include "ops/conversation_entries.h"
#include "ops/open_documents.h"

#include <algorithm>

namespace quillet {
namespace {

// The pointer leads into the vault's model, so use it before anything changes the list of
// sessions. Null means no model or an unknown number.
const SessionEntry* entry_of(const Vault& vault, std::uint32_t conversation) {
  const VaultModel* model = vault.model();
  if (!model) return nullptr;
  const auto it = std::find_if(model->sessions.begin(), model->sessions.end(),
                               [&](const SessionEntry& s) { return s.number == conversation; });
  return it == model->sessions.end() ? nullptr : &*it;
}

std::string default_session_word(const Bench* bench) {
  if (bench && bench->pack == "ar") return "\u062C\u0644\u0633\u0629";
  if (bench && bench->pack == "de") return "Sitzung";
  return "Session";
}

}  // namespace

// A missing data directory, entry or file gives an empty optional, not an error; an error means
// that reading failed. record_turn relies on this to start from an empty record.
Result<std::optional<SessionRecord>> load_session(Store& store, std::uint32_t conversation) {
  const auto& dir = store.vault.data_dir();
  const SessionEntry* entry = entry_of(store.vault, conversation);
  if (!dir || !entry) return std::nullopt;
  auto read = read_session_file(system_files(), *dir, conversation, entry->key);
  if (!read) return fail(read.error());
  if (!*read) {
    store.session_cache.erase(conversation);
    return std::nullopt;
  }
  // Copies the record before the next line moves it out; the other way round the cache would get
  // an emptied one.
  store.session_cache.insert_or_assign(conversation, (*read)->record);
  return std::move((*read)->record);
}

Result<void> store_session(Store& store, std::uint32_t conversation, const SessionRecord& record) {
  const auto& dir = store.vault.data_dir();
  if (!dir) return fail(payload_refused("there is no data directory to keep a session in"));
  const SessionEntry* entry = entry_of(store.vault, conversation);
  if (!entry) return fail(api_error::VaultLocked{});
  auto written = write_session_file(system_files(), store.vault.write_permit(), *dir, conversation,
                                    entry->key, record, store.vault.random());
  if (!written) return fail(written.error());
  // Reached only after the file is written, so a failed write leaves the cached record as it was.
  store.session_cache.insert_or_assign(conversation, record);
  return {};
}

Result<std::uint32_t> record_turn(Store& store, std::uint32_t conversation, std::string request,
                                  std::string answer, std::vector<std::string> tokens,
                                  TurnVia via, TurnDocument document,
                                  std::optional<KeptRef> kept) {
  auto loaded = load_session(store, conversation);
  if (!loaded) return fail(loaded.error());
  SessionRecord record = loaded->value_or(SessionRecord{});
  Turn turn;
  turn.request = std::move(request);
  turn.answer = std::move(answer);
  turn.time = store.vault.clock().unix_now();
  turn.tokens = std::move(tokens);
  turn.via = std::move(via);
  turn.document = std::move(document);
  turn.chat = record.current_chat;
  // Without a kept reference, or with kNotKept, the turn's two kept fields stay at their defaults.
  if (kept && kept->kind != KeptRef::kNotKept) {
    turn.kept_number = kept->entry;
    turn.kept_is_chat = kept->kind == KeptRef::kChat;
  }
  record.turns.push_back(std::move(turn));
  if (auto stored = store_session(store, conversation, record); !stored) return fail(stored.error());
  // The count includes the new turn, so the first one recorded returns 1.
  return saturated_count(record.turns.size());
}

Result<std::uint32_t> begin_default_session(Store& store, std::uint32_t document) {
  const Bench* bench = find_bench(store, document);
  const std::string word = default_session_word(bench);
  std::optional<std::string> marked_text;
  std::optional<std::string> pack;
  // An empty text is left out, so the entry gets no marker and document_matches_session answers
  // Unknown for it.
  if (bench && !bench->text.empty()) marked_text = bench->text;
  if (bench) pack = bench->pack;
  // The number is known only once the entry exists, so the entry starts with the bare word and is
  // renamed below, for example from "Session" to "Session 3".
  auto number = begin_session_entry(store.vault, word, marked_text, pack);
  if (!number) return fail(number.error());
  store.open_conversation = *number;
  if (auto stored = store_session(store, *number, SessionRecord{}); !stored) return fail(stored.error());
  if (auto renamed = rename_session_entry(store.vault, *number, word + " " + std::to_string(*number));
      !renamed)
    return fail(renamed.error());
  return *number;
}

Result<ConversationRow> conversation_enter(Store& store, std::uint32_t conversation,
                                           std::optional<std::uint32_t>) {
  const SessionEntry* entry = entry_of(store.vault, conversation);
  if (!entry) return fail(payload_refused("there is no session " + std::to_string(conversation)));
  store.open_conversation = conversation;
  ConversationRow row{conversation, entry->name, entry->created, 0, 0, entry->pack};
  // A session file that is missing or unreadable does not stop the entering: the row then keeps 0
  // exchanges.
  if (auto record = load_session(store, conversation); record && *record)
    row.exchanges = saturated_count((*record)->turns.size());
  return row;
}

}  // namespace quillet
