// What the vault hands the scanner before a scan: the values it knows, the
// taught exceptions and the user's names, for the document's profile. While
// the vault is locked every list is empty, so a locked vault scans with
// built-in knowledge only. Also how a protected word is remembered.
#pragma once

#include "scanner/rules/label_keyword.h"
#include "scanner/scan_records.h"
#include "vault/vault.h"
#include "vault/vault_model.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quillet {

// "PERSON #07": the entity kind in capitals and the number with at least two
// digits; never a name.
std::string holder_text(EntityKind kind, std::uint32_t number);
inline constexpr std::string_view kProtectedWordHolder = "a word you protected";

// A record applies when it has no profile of its own, or when it has the
// document's profile.
bool applies_to_profile(const std::optional<std::string>& record_profile,
                        const std::optional<std::string>& profile);

// Every spelling of the applying values that are not manual and not from a
// switched-off list, then the remembered words not covered by a reach here;
// longest spelling first, stable.
std::vector<KnownValue> known_values(const VaultModel& model,
                                     const std::optional<std::string>& profile,
                                     bool in_conversation, std::uint32_t conversation);

// The value's text, then its aliases in order.
std::vector<std::string> spellings_of(const VaultValue& value);

// The NFC forms of the spellings, each once, in byte order.
std::set<std::string> normalised_spelling_set(const std::vector<KnownValue>& values);

// The first exemption whose text is `text` after NFC; null when none is.
const Exemption* first_exemption_with(const VaultModel& model, std::string_view text);
Exemption* first_exemption_with(VaultModel& model, std::string_view text);

// first_exemption_with for many texts of one model: each exemption's NFC
// text is worked out once, so a document's thousands of protected words do
// not each walk every remembered word.
class ExemptionIndex {
public:
  explicit ExemptionIndex(const VaultModel& model);
  // The position of the first exemption with that text after NFC.
  std::optional<std::size_t> find(std::string_view text) const;
  // After the model's last exemption was appended.
  void appended(const VaultModel& model);

private:
  std::unordered_map<std::string, std::size_t> first_;
};

// Remembers that `text` was protected as `token`; whether the model changed.
// Refused only when the exemption numbers are used up.
Result<bool> add_protected_word(VaultModel& model, Kind kind, std::string_view text,
                        std::string_view token, std::uint64_t now);
// The same with an index of the model's exemptions, which it keeps current.
Result<bool> add_protected_word(VaultModel& model, ExemptionIndex& index, Kind kind,
                                std::string_view text, std::string_view token, std::uint64_t now);

// The four lists a scan takes, each after the activity check with stamp.
std::vector<ScanException> exceptions_for_scan(Vault& vault,
                                              const std::optional<std::string>& profile);
// The taught label rules as keywords with the ids "u" and the rule's number.
std::vector<LabelKeyword> label_rules_for_scan(Vault& vault,
                                               const std::optional<std::string>& profile);
std::vector<ScanUserName> user_names_for_scan(Vault& vault,
                                              const std::optional<std::string>& profile);
std::vector<KnownValue> known_values_for_scan(Vault& vault,
                                              const std::optional<std::string>& profile,
                                              bool in_conversation, std::uint32_t conversation);

}  // namespace quillet
