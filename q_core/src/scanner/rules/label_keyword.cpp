#include "scanner/rules/label_keyword.h"

#include "text/normalize.h"

#include <array>

namespace quillet {

LabelKeyword taught_label_keyword(std::uint32_t number, std::string_view label, Kind kind) {
  LabelKeyword keyword;
  keyword.id = "u" + std::to_string(number);
  keyword.keyword = nfc_lower(label);
  keyword.code = "you";
  keyword.state = MarkState::Protected;
  keyword.source = Source::ByHand;
  keyword.shape = ValueShape::Word;
  keyword.kind = kind;
  return keyword;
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
