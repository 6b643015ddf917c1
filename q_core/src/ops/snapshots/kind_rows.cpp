/*
 * Answers a fixed table built anew on each call, in which the order of the lines is the order of
 * the list.
 */
#include "ops/snapshots/kind_rows.h"

namespace quillet {

std::vector<KindRow> kinds() {
  // Each row gives only kind and name, so flag keeps its default, false; a new kind needs its line
  // added here.
  return {
      {Kind::Person, "Person"},
      {Kind::Company, "Company"},
      {Kind::Client, "Client"},
      {Kind::Project, "Project"},
      {Kind::Contract, "Contract"},
      {Kind::Email, "E-mail"},
      {Kind::Phone, "Phone"},
      {Kind::Address, "Address"},
      {Kind::Iban, "IBAN"},
      {Kind::Bic, "BIC"},
      {Kind::Account, "Account number"},
      {Kind::TaxId, "Tax ID"},
      {Kind::CustomerNo, "Customer number"},
      {Kind::IdCard, "Identity card number"},
      {Kind::Birthdate, "Date of birth"},
      {Kind::Vehicle, "Vehicle plate"},
      {Kind::SocialInsuranceNo, "Social-insurance number"},
      {Kind::EmployeeNo, "Personnel number"},
      {Kind::Custom, "Something else"},
  };
}

}  // namespace quillet
