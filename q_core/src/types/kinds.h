// The small enumerations every subsystem shares. Their order is their wire
// index; stored files use codes of their own (kind_to_stored_code).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quillet {

// The kinds of protected value, in the order of their token codes.
enum class Kind : std::uint8_t {
  Person, Company, Email, Phone, Iban, Bic, Account, TaxId, CustomerNo, Address,
  Contract, Project, Client, IdCard, Birthdate, Vehicle, SocialInsuranceNo, EmployeeNo, Custom,
};
inline constexpr std::size_t kKindCount = 19;

inline constexpr std::array<Kind, kKindCount> kAllKinds = {
    Kind::Person, Kind::Company, Kind::Email, Kind::Phone, Kind::Iban, Kind::Bic, Kind::Account,
    Kind::TaxId, Kind::CustomerNo, Kind::Address, Kind::Contract, Kind::Project, Kind::Client,
    Kind::IdCard, Kind::Birthdate, Kind::Vehicle, Kind::SocialInsuranceNo, Kind::EmployeeNo,
    Kind::Custom};

// How far a decision reaches.
enum class Scope : std::uint8_t { Once, Conversation, Profile, Always };
// Where a finding comes from.
enum class Source : std::uint8_t { GeneralRule, LanguagePack, Vault, ByHand };
enum class MarkState : std::uint8_t { Protected, Suggested };
// What happens to a known value.
enum class Policy : std::uint8_t { Always, Suggest, Manual };
enum class EntityKind : std::uint8_t { Client, Person, Company, Project, Custom };
enum class DocumentKind : std::uint8_t { Txt, Docx, Pdf };
enum class VaultState : std::uint8_t { Absent, Locked, Unlocked };
// Where a privacy rule comes from.
enum class KnowledgeSource : std::uint8_t { BuiltIn, UserTaughtValue, UserException };

inline std::size_t index_of(Kind k) { return static_cast<std::size_t>(k); }

// The code a token carries for its kind: "PERSON", "COMPANY", ...
std::string_view kind_token_code(Kind k);
std::optional<Kind> kind_from_token_code(std::string_view code);

// The variant name in upper camel case: "Person", "TaxId", ...
std::string_view kind_debug_name(Kind k);

// Stored files (vault contents, session records) write their own kind codes, 1..19.
std::uint8_t kind_to_stored_code(Kind k);
std::optional<Kind> kind_from_stored_code(std::uint8_t code);

}  // namespace quillet
