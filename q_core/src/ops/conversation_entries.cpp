/*
 * Reads and changes the vault's session entries, exemptions and reveal. Changes run in a callback
 * of the vault's update and look their record up in the model passed to it, because pointers and
 * indexes taken earlier belong to the model as it stood before. Remembering and unprotecting words
 * first check the current model and return 0 without an update when nothing would change. A
 * session's key serves twice: for the marker of its document and for its token naming.
 */
#include "ops/conversation_entries.h"

#include "ops/scan_inputs.h"

#include <algorithm>
#include <chrono>

namespace quillet {

namespace {

bool has_reach(const Exemption& e, const ExemptionReach& reach) {
  return std::find(e.reaches.begin(), e.reaches.end(), reach) != e.reaches.end();
}

// Whether remembering the word would change the model.
bool needs_remembering(const VaultModel& model, const ExemptionIndex& index,
                       const ProtectedWord& word) {
  // The trial runs on a small model with the real counter and at most the one matching exemption,
  // so the vault's model is neither touched nor copied whole. The time 0 passed below stays in the
  // probe.
  VaultModel probe;
  probe.next_exemption_number = model.next_exemption_number;
  if (const auto at = index.find(word.text)) probe.exemptions.push_back(model.exemptions[*at]);
  auto changed = add_protected_word(probe, word.kind, word.text, word.token, 0);
  return !changed || *changed;  // an exhausted counter is reported by the real change
}

ApiError no_such_session(std::uint32_t number) {
  return payload_refused("there is no session " + std::to_string(number));
}

// Runs `change` on the entry with that number inside a vault update.
template <class T, class Change>
Result<T> change_entry(Vault& vault, std::uint32_t number, Change&& change) {
  // The iterator given to `change` belongs to `m`, so a callback may erase through it, as
  // forget_session_entry does.
  return vault.update([&](VaultModel& m) -> Result<T> {
    auto it = std::find_if(m.sessions.begin(), m.sessions.end(),
                           [&](const SessionEntry& s) { return s.number == number; });
    if (it == m.sessions.end()) return fail(no_such_session(number));
    return change(m, it);
  });
}

}  // namespace

bool add_exemption_reach(VaultModel& model, std::string_view text, const ExemptionReach& reach) {
  Exemption* e = first_exemption_with(model, text);
  // Testing for the reach first keeps the list free of duplicates and lets the caller tell a
  // change from none.
  if (!e || has_reach(*e, reach)) return false;
  e->reaches.push_back(reach);
  return true;
}

std::optional<Reveal> reveal_state_of(Vault& vault) {
  if (!vault.model()) return std::nullopt;
  // Passing false keeps this query from counting as use of the vault, unlike the check in
  // all_value_spellings.
  const bool unlocked = vault.check_activity(false);
  auto& reveal = vault.reveal();
  // With exactly 1 ms left the reveal is still returned; with less it is reset below.
  if (unlocked && reveal &&
      reveal->until - vault.clock().monotonic_now() >= std::chrono::milliseconds(1))
    return reveal;
  reveal.reset();
  return std::nullopt;
}

std::vector<std::string> all_value_spellings(Vault& vault) {
  std::vector<std::string> out;
  // The model is dereferenced below without a null test, so this check has to pass first.
  if (!vault.check_activity(true)) return out;
  for (const auto& identity : vault.model()->identities)
    for (const auto& value : identity.values)
      for (auto& spelling : spellings_of(value))
        if (!spelling.empty()) out.push_back(std::move(spelling));
  return out;
}

Result<std::uint32_t> remember_protected_words(Vault& vault,
                                               const std::vector<ProtectedWord>& words) {
  // Comes before the lock test, so an empty list succeeds on a locked vault too.
  if (words.empty()) return 0u;
  if (vault.vault_state_of() != VaultState::Unlocked) return fail(api_error::VaultLocked{});
  const VaultModel& model = *vault.model();
  const ExemptionIndex known(model);
  // One word that needs remembering is enough to go on to the update, which then goes through the
  // whole list again.
  if (std::none_of(words.begin(), words.end(),
                   [&](const ProtectedWord& w) { return needs_remembering(model, known, w); }))
    return 0u;
  const std::uint64_t now = vault.clock().unix_now();
  return vault.update([&](VaultModel& m) -> Result<std::uint32_t> {
    // Built anew for `m` and shared by the whole loop; `known` holds positions in the model
    // outside the update.
    ExemptionIndex index(m);
    std::uint32_t changed = 0;
    for (const auto& w : words) {
      auto added = add_protected_word(m, index, w.kind, w.text, w.token, now);
      // The first failure ends the loop, and the caller gets the error instead of a count.
      if (!added) return fail(std::move(added.error()));
      // Counts changes, not words: three words of which one changes nothing return 2.
      if (*added) ++changed;
    }
    return changed;
  });
}

Result<std::uint32_t> unprotect_everywhere_in_session(Vault& vault, std::string_view text,
                                                      std::uint32_t session) {
  const ExemptionReach reach = exemption_reach::Session{session};
  // A vault that is not unlocked counts as nothing to do here, whereas remember_protected_words
  // reports it as an error.
  if (vault.vault_state_of() != VaultState::Unlocked) return 0u;
  const Exemption* e = first_exemption_with(*vault.model(), text);
  if (!e || has_reach(*e, reach)) return 0u;
  return vault.update([&](VaultModel& m) -> Result<std::uint32_t> {
    // Searches again in `m`, since `e` points into the model outside the update.
    return add_exemption_reach(m, text, reach) ? 1u : 0u;
  });
}

Result<std::uint32_t> begin_session_entry(Vault& vault, std::string name,
                                          std::optional<std::string_view> document_text,
                                          std::optional<std::string> pack) {
  SessionEntry entry;
  entry.name = std::move(name);
  // The key has to exist before the marker, which is computed with it; document_matches_session
  // repeats that computation with the stored key.
  entry.key = SecretKey::random(vault.random());
  entry.pack = std::move(pack);
  entry.created = vault.clock().unix_now();
  return vault.update([&](VaultModel& m) -> Result<std::uint32_t> {
    // Only a vault that takes the entry needs its marker: a digest of the
    // whole text, which an absent or locked vault would have thrown away at
    // every change of a large document.
    if (document_text) entry.document_marker = document_marker(entry.key, *document_text);
    // The number is taken inside the update, so the raised counter and the new entry belong to the
    // same change.
    auto number = take_record_number(m.next_session_number, m.sessions);
    if (!number) return fail(std::move(number.error()));
    entry.number = *number;
    m.sessions.push_back(entry);
    return *number;
  });
}

Result<std::string> forget_session_entry(Vault& vault, std::uint32_t number) {
  return change_entry<std::string>(vault, number, [](VaultModel& m, auto it) -> Result<std::string> {
    // The name is copied out first, because erasing invalidates the iterator.
    std::string name = it->name;
    m.sessions.erase(it);
    return name;
  });
}

Result<void> rename_session_entry(Vault& vault, std::uint32_t number, std::string name) {
  return change_entry<void>(vault, number, [&](VaultModel&, auto it) -> Result<void> {
    it->name = std::move(name);
    return {};
  });
}

Result<void> set_session_pack(Vault& vault, std::uint32_t number, std::string pack) {
  return change_entry<void>(vault, number, [&](VaultModel&, auto it) -> Result<void> {
    it->pack = std::move(pack);
    return {};
  });
}

std::optional<TokenNaming> session_naming(Vault& vault, std::uint32_t number) {
  if (vault.vault_state_of() != VaultState::Unlocked) return std::nullopt;
  // The naming is derived from the stored key at each call, so it needs no record of its own.
  for (const auto& s : vault.model()->sessions)
    if (s.number == number) return token_naming_from_key(s.key);
  return std::nullopt;
}

DocumentMatch document_matches_session(const Vault& vault, std::uint32_t number,
                                       std::string_view text) {
  const VaultModel* model = vault.model();
  if (!model) return DocumentMatch::Unknown;
  for (const auto& s : model->sessions) {
    if (s.number != number) continue;
    // An entry begun without a text has nothing to compare with, so the answer is Unknown, not No.
    if (!s.document_marker) return DocumentMatch::Unknown;
    // The marker depends on the entry's key as well as the text, so the given text is marked with
    // this entry's key before comparing.
    return *s.document_marker == document_marker(s.key, text) ? DocumentMatch::Yes
                                                                : DocumentMatch::No;
  }
  return DocumentMatch::Unknown;
}

}  // namespace quillet
