#include "ops/taught/vault_lifecycle.h"

#include "text/utf8.h"
#include "vault/leftover_temporaries.h"
#include "ops/sessions/conversations.h"

#include <filesystem>
#include <string>
#include <utility>

namespace quillet {
namespace {

constexpr std::size_t kShortestPassphrase = 8;

// The old directory's conversations mean nothing in the new one: the same
// number there names another conversation under another key. So no
// conversation stays open, and no open document stays kept in one or keeps
// the value key of one, or the next keep would write this document into a
// stranger's conversation. Nothing is due by then (see set_data_dir).
void leave_conversations(Store& s) {
  s.open_conversation.reset();
  s.conversation_to_resume.reset();
  s.session_cache.clear();
  s.written_sessions.clear();
  s.checked_conversations.clear();
  for (auto& [number, bench] : s.open_documents) {
    bench.kept_at = KeptRef{};
    bench.keeping_into.reset();
    bench.unfinished_begin.reset();
    bench.naming.value_key.reset();
  }
}

// What was changed and not yet kept belongs to this directory's
// conversations: moving away now would lose it.
Result<void> nothing_left_unkept(const Store& s) {
  auto due = due_keeping_outcome(s);
  if (due || due.error().is<api_error::StorageRefused>()) return due;
  return fail(storage_refused("the latest changes are not saved yet, so the data directory stays where it is"));
}

// Once a vault is open in the data directory, the temporary files that
// crashes left there go.
void clear_leftovers(Store& s) {
  if (const auto& dir = s.vault.data_dir())
    remove_leftover_temporaries(s.vault.files(), s.vault.write_permit(), *dir);
}

}  // namespace

Result<void> check_new_passphrase(const SecretText& passphrase) {
  if (character_count(passphrase.view()) < kShortestPassphrase)
    return fail(input_refused(std::string(kShortPassphrase)));
  return {};
}

Result<VaultUnlockOutcome> vault_create_with_passphrase(const SecretText& passphrase,
                                                        StoreSlot& slot) {
  if (auto ok = check_new_passphrase(passphrase); !ok) return fail(ok.error());
  auto created = slot.run([&](Store& s) {
    auto made = s.vault.create_vault(passphrase);
    if (made) clear_leftovers(s);
    return made;
  });
  if (!created) return created;
  bump_revision(slot);
  return created;
}

Result<VaultUnlockOutcome> vault_unlock_with_passphrase(const SecretText& passphrase,
                                                        StoreSlot& slot) {
  auto unlocked = slot.run([&](Store& s) {
    auto opened = s.vault.unlock_vault(passphrase);
    if (!opened) return opened;
    clear_leftovers(s);
    // In the same step: the next one keeps what is due, and a keeping that
    // failed before the lock belongs in the conversation open then, not in
    // one begun for it.
    if (const auto resume = std::exchange(s.conversation_to_resume, std::nullopt))
      (void)enter_session(s, *resume);
    return opened;
  });
  if (!unlocked) return unlocked;
  bump_revision(slot);
  return unlocked;
}

Result<void> vault_change_passphrase(const SecretText& old_passphrase,
                                     const SecretText& new_passphrase, StoreSlot& slot) {
  if (auto ok = check_new_passphrase(new_passphrase); !ok) return ok;
  return slot.run(
      [&](Store& s) { return s.vault.change_passphrase(old_passphrase, new_passphrase); });
}

void vault_lock(StoreSlot& slot) {
  slot.run([](Store& s) {
    s.vault.lock_vault();
    s.conversation_to_resume = std::exchange(s.open_conversation, std::nullopt);
  });
  bump_revision(slot);
}

Result<void> set_data_dir(std::string_view directory, StoreSlot& slot) {
  const std::filesystem::path dir(std::u8string(directory.begin(), directory.end()));
  // The step tries first what is due; when that fails again, nothing moves.
  return slot.run([&](Store& s) -> Result<void> {
    if (auto unkept = nothing_left_unkept(s); !unkept) return unkept;
    if (auto moved = s.vault.move_vault_to_data_dir(dir); !moved) return moved;
    leave_conversations(s);
    if (auto read = read_settings_file(s.vault.files(), s.file_settings, dir); !read) return read;
    set_last_error(s, std::nullopt);
    return {};
  });
}

}  // namespace quillet
