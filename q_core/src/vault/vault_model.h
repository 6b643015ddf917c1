// The vault's contents as they exist in memory while the vault is unlocked:
// everything the user has taught the program. Plain data; the stored form is
// vault_model_codec.h.
#pragma once

#include "types/api_error.h"
#include "types/kinds.h"
#include "platform/secret_bytes.h"
#include "crypto/keys.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quillet {

struct Profile {
  std::string id;
  std::string name;
  std::vector<std::string> languages;  // codes of the packs its documents are read with
  bool operator==(const Profile&) const = default;
};

struct VaultValue {
  std::uint32_t number = 0;  // unique among the values of all identities
  Kind kind = Kind::Person;
  Policy policy = Policy::Always;
  std::string text;
  std::vector<std::string> aliases;
  std::uint64_t taught = 0;         // Unix seconds; 0 when unknown
  std::optional<std::string> list;  // the user list it came from
  bool operator==(const VaultValue&) const = default;
};

struct Identity {
  std::uint32_t number = 0;
  EntityKind entity_kind = EntityKind::Client;
  std::string name;
  std::optional<std::string> profile;  // absent: every profile
  std::vector<VaultValue> values;
  bool operator==(const Identity&) const = default;
};

struct ProviderEntry {
  SecretText credential;  // may be empty
  std::string address;
  std::string model;
  // "scheme://host:port" of the address the credential was given for; empty
  // when none is bound and the credential must be connected again.
  std::string origin;
  bool operator==(const ProviderEntry&) const = default;
};

struct VaultSettings {
  std::string pack_id = "de";
  std::string language = "en";
  std::uint32_t reveal_seconds = 20;
  std::uint32_t auto_lock_minutes = 15;  // 0: never
  bool scan_on_import = true;
  bool first_run_completed = false;
  bool operator==(const VaultSettings&) const = default;
};

// A taught exception (a spelling never to protect) or a taught label rule
// (a label word to look for): the same fields.
struct TaughtText {
  std::uint32_t number = 0;
  Kind kind = Kind::Person;
  std::optional<std::string> profile;  // absent: every profile
  std::string text;
  std::uint64_t taught = 0;
  bool operator==(const TaughtText&) const = default;
};
using TaughtException = TaughtText;
using LabelRule = TaughtText;

inline constexpr std::string_view kDefaultNameList = "de";

struct UserName {
  std::uint32_t number = 0;
  bool family = false;  // the stored "part": false a given name, true a family name
  std::optional<std::string> scope;  // profile id; absent: every profile
  std::string name;
  std::uint64_t taught = 0;
  std::string list{kDefaultNameList};  // the user list: a language code
  std::optional<std::string> source;
  std::optional<std::string> licence;
  bool operator==(const UserName&) const = default;
};

struct ListSetting {
  std::string list;
  bool enabled = true;
  bool operator==(const ListSetting&) const = default;
};

struct SessionEntry {
  std::uint32_t number = 0;  // also names the conversation's session file
  std::string name;
  std::uint64_t created = 0;
  SecretKey key;
  std::optional<Digest> document_marker;
  std::optional<std::string> pack;
  bool operator==(const SessionEntry&) const = default;
};

// Where a remembered word is no longer offered.
namespace exemption_reach {
struct Session { std::uint32_t number = 0; bool operator==(const Session&) const = default; };
struct Profile { std::string id; bool operator==(const Profile&) const = default; };
struct Everywhere { bool operator==(const Everywhere&) const = default; };
}  // namespace exemption_reach
using ExemptionReach =
    std::variant<exemption_reach::Session, exemption_reach::Profile, exemption_reach::Everywhere>;

// A word the user protected in a document.
struct Exemption {
  std::uint32_t number = 0;
  Kind kind = Kind::Person;
  std::string text;
  std::uint64_t taught = 0;
  std::vector<std::string> tokens;            // each once
  std::vector<ExemptionReach> reaches;        // each once
  bool operator==(const Exemption&) const = default;
};

struct VaultModelFields {
  std::uint32_t next_identity_number = 1;
  std::uint32_t next_value_number = 1;
  std::uint32_t next_exception_number = 1;
  std::uint32_t next_label_rule_number = 1;
  std::uint32_t next_user_name_number = 1;
  std::uint32_t next_session_number = 1;
  std::uint32_t next_exemption_number = 1;
  std::vector<Profile> profiles;
  std::vector<Identity> identities;
  std::map<std::string, ProviderEntry> providers;  // by provider id, in byte order
  VaultSettings settings;
  std::vector<TaughtException> exceptions;
  std::vector<LabelRule> label_rules;
  std::vector<UserName> user_names;
  std::vector<ListSetting> list_settings;
  std::vector<SessionEntry> sessions;
  std::vector<Exemption> exemptions;
  bool operator==(const VaultModelFields&) const = default;
};

// Everything in here is what the user taught, in clear: every copy wipes its
// texts when it is released or overwritten, and a move wipes what it leaves
// behind (short texts move by copying their inline bytes).
struct VaultModel : VaultModelFields {
  VaultModel() = default;
  VaultModel(const VaultModel&) = default;
  VaultModel(VaultModel&& other) noexcept;
  VaultModel& operator=(const VaultModel& other);
  VaultModel& operator=(VaultModel&& other) noexcept;
  ~VaultModel();
  bool operator==(const VaultModel&) const = default;
};

VaultSettings default_vault_settings();
VaultModel empty_vault_model();

// The number of a new record: the counter's value, after which the counter
// rises by one and stays at its largest value. Once that largest value is
// taken (`largest_taken`) and the record is refused, so two records of
// a list never share a number.
Result<std::uint32_t> take_record_number(std::uint32_t& counter, bool largest_taken);

// Whether a record of `records` already carries the largest number.
template <class Record>
bool largest_number_taken(const std::vector<Record>& records) {
  for (const auto& r : records)
    if (r.number == std::numeric_limits<std::uint32_t>::max()) return true;
  return false;
}

// The first record of `records` with that number; null when none has it.
template <class Records>
auto* find_record(Records& records, std::uint32_t number) {
  for (auto& r : records)
    if (r.number == number) return &r;
  return static_cast<decltype(&*records.begin())>(nullptr);
}

// take_record_number for a list of records with a `number` field.
template <class Record>
Result<std::uint32_t> take_record_number(std::uint32_t& counter,
                                         const std::vector<Record>& records) {
  return take_record_number(counter, largest_number_taken(records));
}

}  // namespace quillet
