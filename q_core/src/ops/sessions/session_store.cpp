/*
 * Loads and stores session records while guarding against changes made on disk by others.
 * `session_cache` holds the sealed bytes last read or written of each file, or an empty value for
 * a file known to be absent, and a store compares them with the disk before it writes.
 * `written_sessions` holds a record with the bytes it was sealed into, so that a load can skip
 * opening the file. A step should load before it stores, because loading is what makes an existing
 * file known to the cache.
 */
#include "ops/sessions/session_store.h"

#include "vault/session_file.h"

#include <algorithm>
#include <utility>

namespace quillet {

const SessionEntry* session_entry(const Vault& vault, std::uint32_t conversation) {
  const VaultModel* model = vault.model();
  if (!model) return nullptr;
  const auto it = std::find_if(model->sessions.begin(), model->sessions.end(),
                               [&](const SessionEntry& s) { return s.number == conversation; });
  return it == model->sessions.end() ? nullptr : &*it;
}

Result<std::optional<SessionRecord>> load_session(Store& store, std::uint32_t conversation) {
  const auto& dir = store.vault.data_dir();
  const SessionEntry* entry = session_entry(store.vault, conversation);
  if (!dir || !entry) return std::nullopt;
  // Taken out: a record changed by the caller is not this file's any more.
  if (auto written = store.written_sessions.extract(conversation)) {
    auto on_disk = read_session_bytes(store.vault.files(), *dir, conversation);
    if (!on_disk) return fail(std::move(on_disk.error()));
    // Equal sealed bytes prove that the remembered record is still the file's content. Otherwise
    // it is dropped and the file is read and opened in full.
    if (*on_disk && **on_disk == written.mapped().sealed) {
      store.session_cache.insert_or_assign(conversation, std::move(written.mapped().sealed));
      return std::move(written.mapped().record);
    }
  }
  auto read = read_session_file(store.vault.files(), *dir, conversation, entry->key);
  if (!read) return fail(std::move(read.error()));
  if (!*read) {
    // Absence is remembered too: a later store goes ahead only if there is still no file.
    store.session_cache.insert_or_assign(conversation, std::nullopt);
    return std::nullopt;
  }
  store.session_cache.insert_or_assign(conversation, std::move((*read)->sealed));
  return std::move((*read)->record);
}

Result<bool> session_file_unchanged(Store& store, std::uint32_t conversation) {
  const auto& dir = store.vault.data_dir();
  if (!dir) return true;
  auto on_disk = read_session_bytes(store.vault.files(), *dir, conversation);
  if (!on_disk) return fail(std::move(on_disk.error()));
  const auto known = store.session_cache.find(conversation);
  // Never seen and known to be absent are treated alike: the file must not exist. A store without
  // an earlier load is therefore refused when a file is already there.
  if (known == store.session_cache.end() || !known->second) return !on_disk->has_value();
  return on_disk->has_value() && **on_disk == *known->second;
}

Result<void> store_session(Store& store, std::uint32_t conversation, SessionRecord&& record) {
  // `as_const` picks the other overload, which would otherwise be this one again. The record is
  // moved only after a successful write, which has also put the bytes read by `at` into the cache.
  if (auto stored = store_session(store, conversation, std::as_const(record)); !stored) return stored;
  store.written_sessions.insert_or_assign(conversation,
                                          Store::WrittenSession{*store.session_cache.at(conversation), std::move(record)});
  return {};
}

Result<void> store_session(Store& store, std::uint32_t conversation, const SessionRecord& record) {
  // Forgotten before anything can fail, so no older record outlives an attempt to replace it.
  store.written_sessions.erase(conversation);
  const auto& dir = store.vault.data_dir();
  if (!dir) return fail(payload_refused("there is no data directory to keep a session in"));
  const SessionEntry* entry = session_entry(store.vault, conversation);
  if (!entry) return fail(api_error::VaultLocked{});
  auto unchanged = session_file_unchanged(store, conversation);
  if (!unchanged) return fail(std::move(unchanged.error()));
  if (!*unchanged) return fail(api_error::SessionChangedElsewhere{});
  auto written = write_session_file(store.vault.files(), store.vault.write_permit(), *dir,
                                    conversation, entry->key, record, store.vault.random());
  if (!written) return fail(std::move(written.error()));
  // The new bytes become the known state, so a second store in the same step is not taken for a
  // change made elsewhere.
  store.session_cache.insert_or_assign(conversation, std::move(*written));
  return {};
}

}  // namespace quillet
