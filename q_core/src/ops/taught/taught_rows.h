// What the vault screen lists of one taught value, exception or label rule.
// A value's row names its identity, kind and scope, never its spellings.
#pragma once

#include "types/kinds.h"
#include "vault/vault_model.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quillet {

inline constexpr std::string_view kEverywhere = "Everywhere";

struct TaughtValueRow {
  std::uint32_t identity = 0;
  std::string identity_name;
  std::uint32_t number = 0;
  Kind kind = Kind::Person;
  std::optional<std::string> profile;
  std::optional<std::string> profile_name;
  std::uint32_t alias_count = 0;
  std::uint64_t taught = 0;
  std::string note;
  KnowledgeSource source = KnowledgeSource::UserTaughtValue;
  bool operator==(const TaughtValueRow&) const = default;
};

struct TaughtExceptionRow {
  std::uint32_t number = 0;
  std::string text;
  Kind kind = Kind::Person;
  std::optional<std::string> profile;
  std::optional<std::string> profile_name;
  std::uint64_t taught = 0;
  std::string note;
  KnowledgeSource source = KnowledgeSource::UserException;
  bool operator==(const TaughtExceptionRow&) const = default;
};

struct LabelRuleRow {
  std::uint32_t number = 0;
  std::string label;
  Kind kind = Kind::Person;
  std::optional<std::string> profile;
  std::optional<std::string> profile_name;  // absent when the vault has no such profile
  std::uint64_t taught = 0;
  bool operator==(const LabelRuleRow&) const = default;
};

// The name of the model's first profile with exactly this id; absent without
// an id or when no profile has it.
std::optional<std::string> profile_name_of(const VaultModel& model,
                                           const std::optional<std::string>& profile);

TaughtValueRow taught_value_row(const VaultModel& model, const Identity& identity,
                                const VaultValue& value);
TaughtExceptionRow taught_exception_row(const VaultModel& model,
                                        const TaughtException& exception);
LabelRuleRow label_rule_row(const VaultModel& model, const LabelRule& rule);

// Whether a record of `profile` holds for the profile a view asks for: every
// record without a view profile, else those of every profile and of that one.
bool in_profile_scope(const std::optional<std::string>& profile,
                      const std::optional<std::string>& asked);

}  // namespace quillet
