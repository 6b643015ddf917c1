// Label keywords: a label text, the shape of the value that follows it, and
// the kind and state a hit gets. They come from the built-in sets and from the
// label rules the user taught.
#pragma once

#include "types/kinds.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

// Which values may follow a label (or stand under a header).
enum class ValueShape : std::uint8_t {
  Number,
  Identifier,
  BankCode,
  Name,
  FullName,
  Email,
  Word,
  InsuranceNumber,
  StaffCode,
  Date,
  Line,  // the words to the end of the line
};

struct LabelKeyword {
  std::string id;       // "de-01"; "u7" for a taught rule
  std::string keyword;  // lower case, NFC, words separated by single spaces
  std::string code;     // "zz", "de", "en", "sv"; "you" for a taught rule
  MarkState state = MarkState::Protected;
  Source source = Source::GeneralRule;
  ValueShape shape = ValueShape::Word;
  Kind kind = Kind::Custom;

  bool operator==(const LabelKeyword&) const = default;
};

struct LabelRuleSet {
  std::vector<std::string> titles;  // lower case, skipped before a name
  std::vector<LabelKeyword> keywords;
  std::string code;
  std::string name;
};

// A label rule the user taught, numbered by the vault: protected, a one-word
// value, source hand.
LabelKeyword taught_label_keyword(std::uint32_t number, std::string_view label, Kind kind);

// The name of a kind in the sentence of a taught rule: "contract", "tax ID".
std::string_view kind_name_in_sentence(Kind kind);

}  // namespace quillet
