#include "scanner/rules/label_keyword.h"

#include "text/normalize.h"

#include <array>
#include <string>
#include <utility>

namespace quillet {

LabelKeyword taught_label_keyword(std::uint32_t number, std::string_view label, Kind kind) {
  // Appended and built in place: GCC 12 at -O3 warns falsely (-Wrestrict)
  // about the copies inside "u" + text and inside assigning a literal.
  std::string id = "u";
  id += std::to_string(number);
  return LabelKeyword{.id = std::move(id),
                      .keyword = nfc_lower(label),
                      .code = "you",
                      .state = MarkState::Protected,
                      .source = Source::ByHand,
                      .shape = ValueShape::Word,
                      .kind = kind};
}

std::string_view kind_name_in_sentence(Kind kind) {
  static constexpr std::array<std::string_view, kKindCount> kNames = {
      "person",
      "company",
      "e-mail address",
      "phone number",
      "IBAN",
      "BIC",
      "account number",
      "tax ID",
      "customer number",
      "address",
      "contract",
      "project",
      "client",
      "identity card number",
      "date of birth",
      "vehicle plate",
      "social-insurance number",
      "personnel number",
      "protected value",
  };
  return kNames[index_of(kind)];
}

}  // namespace quillet
