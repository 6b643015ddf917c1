// The vault's records that conversations and documents maintain: one entry per
// stored conversation with its session key, the remembered protected words and
// where the user has since unprotected them, and the value shown in clear.
// Every function runs with the store lock held; changes go through the
// vault's update, so they reach the model only once they are on disk.
#pragma once

#include "types/api_error.h"
#include "types/kinds.h"
#include "tokens/token_naming.h"
#include "vault/vault.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

// The reveal while it lasts at least another millisecond; otherwise it is
// cleared. Never stamps the vault as used.
std::optional<Reveal> reveal_state_of(Vault& vault);

// Every non-empty spelling of every value, in model order; empty while locked.
std::vector<std::string> all_value_spellings(Vault& vault);

struct ProtectedWord {
  std::string text;
  Kind kind = Kind::Person;
  std::string token;
};

// Remembers the words among the exemptions; the number that changed the
// model. Nothing is written when none needs remembering.
Result<std::uint32_t> remember_protected_words(Vault& vault, const std::vector<ProtectedWord>& words);

// Stops offering the remembered word in the given conversation: 1 when the
// reach was added and written, 0 when there was nothing to add. Failures of
// the change check and of the write are returned.
Result<std::uint32_t> unprotect_everywhere_in_session(Vault& vault, std::string_view text,
                                                      std::uint32_t session);

// A new conversation entry with a fresh session key, and with the marker of
// its document when it has one; the entry's number.
Result<std::uint32_t> begin_session_entry(Vault& vault, std::string name,
                                          std::optional<std::string_view> document_text,
                                          std::optional<std::string> pack);
// The forgotten entry's name.
Result<std::string> forget_session_entry(Vault& vault, std::uint32_t number);
Result<void> rename_session_entry(Vault& vault, std::uint32_t number, std::string name);
Result<void> set_session_pack(Vault& vault, std::uint32_t number, std::string pack);

// The conversation's token naming; nothing while locked or for an unknown
// number.
std::optional<TokenNaming> session_naming(Vault& vault, std::uint32_t number);

enum class DocumentMatch : std::uint8_t { No = 0, Yes = 1, Unknown = 2 };
// Whether `text` is the document the conversation was begun with. No
// activity check: it also answers while the auto-lock period has run out.
DocumentMatch document_matches_session(const Vault& vault, std::uint32_t number,
                                       std::string_view text);

// Adds the reach to the first exemption with that text (after NFC); false
// when it has the reach already or no exemption has the text.
bool add_exemption_reach(VaultModel& model, std::string_view text, const ExemptionReach& reach);

}  // namespace quillet
