#include "types/kinds.h"

namespace quillet {
namespace {

constexpr std::array<std::string_view, kKindCount> kTokenCodes = {
    "PERSON", "COMPANY", "EMAIL", "PHONE", "IBAN", "BIC", "ACCOUNT", "TAXID", "CUSTNO", "ADDR",
    "CONTRACT", "PROJECT", "CLIENT", "IDCARD", "BORN", "PLATE", "SVNR", "EMPNO", "CUSTOM"};

constexpr std::array<std::string_view, kKindCount> kDebugNames = {
    "Person", "Company", "Email", "Phone", "Iban", "Bic", "Account", "TaxId", "CustomerNo",
    "Address", "Contract", "Project", "Client", "IdCard", "Birthdate", "Vehicle",
    "SocialInsuranceNo", "EmployeeNo", "Custom"};

// Stored code of each Kind, by Kind index. Part of the stored formats: never change.
constexpr std::array<std::uint8_t, kKindCount> kStoredCodes = {
    1,   // person
    2,   // company
    3,   // email
    4,   // phone
    5,   // iban
    13,  // bic
    14,  // account
    6,   // taxId
    7,   // customerNo
    8,   // address
    9,   // contract
    10,  // project
    11,  // client
    15,  // idCard
    16,  // birthdate
    17,  // vehicle
    18,  // socialInsuranceNo
    19,  // employeeNo
    12,  // custom
};

}  // namespace

std::string_view kind_token_code(Kind k) { return kTokenCodes[index_of(k)]; }
std::string_view kind_debug_name(Kind k) { return kDebugNames[index_of(k)]; }
std::uint8_t kind_to_stored_code(Kind k) { return kStoredCodes[index_of(k)]; }

std::optional<Kind> kind_from_token_code(std::string_view code) {
  for (std::size_t i = 0; i < kKindCount; ++i)
    if (kTokenCodes[i] == code) return kAllKinds[i];
  return std::nullopt;
}

std::optional<Kind> kind_from_stored_code(std::uint8_t code) {
  for (std::size_t i = 0; i < kKindCount; ++i)
    if (kStoredCodes[i] == code) return kAllKinds[i];
  return std::nullopt;
}

}  // namespace quillet
