// Restoring a text that came back by another way than an answer to a known
// payload (a returned document): its tokens are grouped by namespace, each
// namespace is traced to an open document or a conversation of the vault,
// and what can be restored from there is restored.
#pragma once

#include "types/kinds.h"
#include "tokens/restore_segments.h"
#include "tokens/token_table.h"
#include "ops/store.h"
#include "vault/vault.h"
#include "vault/vault_model.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

// The value for which an answer-page token is minted when a protected PDF is
// taken out; in a returned text it is recognised by its tag alone.
inline constexpr std::string_view kAnswerPageValue = "Quillet-svara";

// The token naming namespace and table of one open document, in the order of
// the documents' numbers.
struct OpenTokens {
  std::string_view name_space;
  const TokenTable* table = nullptr;
};

struct NamespaceResult {
  std::optional<std::string> answer_page_token;
  std::uint32_t session_number = 0;          // meaningful with a session name
  std::optional<std::string> session_name;   // absent: no conversation has the namespace
  std::map<std::string, std::string> restored;  // token text -> value
};

struct ReturnedFrom {
  std::uint32_t number = 0;
  std::string name;
  std::uint32_t restored = 0;    // distinct tokens of that conversation restored
  std::uint32_t unresolved = 0;  // distinct tokens of that conversation left standing
  bool answer_page = false;
  bool operator==(const ReturnedFrom&) const = default;
};

struct ReturnedText {
  std::vector<Segment> segments;
  std::vector<std::string> unresolved;  // distinct, in order of first appearance
  std::vector<ReturnedFrom> from;       // by conversation number
  std::vector<std::string> foreign_namespaces;  // only while the vault is unlocked
  std::uint32_t tokens_found = 0;
  std::uint32_t distinct_tokens = 0;
  std::uint32_t restored_count = 0;  // answer-page tokens not counted
  VaultState vault_state = VaultState::Absent;
};

// The text of the first remembered word that holds the token.
std::optional<std::string> remembered_word_for_token(const VaultModel& model,
                                                     std::string_view token);

// The lookup of restore_segments for answers and turns: the remembered word of
// the token while the vault is unlocked, nothing otherwise.
std::optional<std::string> known_value_lookup(const Vault& vault, std::string_view token);

NamespaceResult restore_namespace(Vault& vault, std::span<const OpenTokens> open,
                                  std::string_view name_space,
                                  std::span<const std::string> tokens);

// May lock an idle vault first; then only open documents are consulted.
ReturnedText restore_returned_text(Vault& vault, std::span<const OpenTokens> open,
                                   std::string_view text);
// The same over the store's vault and open documents; inside a locked step.
ReturnedText restore_returned_text(Store& store, std::string_view text);

}  // namespace quillet
