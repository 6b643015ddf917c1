// The word forms and value tests of the label rules. The scan driver reuses
// core_of_word and is_label_word to drop hits that are themselves labels.
#pragma once

#include "scanner/rules/label_keyword.h"
#include "scanner/rules/written_dates.h"
#include "text/trim.h"

#include <span>
#include <string>
#include <string_view>
#include <unordered_set>

namespace quillet {

// From the first to the last character that is a letter or digit or one of
// + - . / @; empty when there is none. A slice of the input.
std::string_view core_of_word(std::string_view word);
// The normalised core of the word equals some keyword.
bool is_label_word(std::string_view word, std::span<const LabelKeyword> keywords);

// is_label_word for many words: the keywords as a set, and each word's form
// lower-cased into one reused string. Views the keywords, which must outlive it.
class LabelWordSet {
public:
  explicit LabelWordSet(std::span<const LabelKeyword> keywords);
  bool contains(std::string_view word);

private:
  std::unordered_set<std::string_view> keywords_;
  std::string form_;
};

// The text without every colon at its end.
std::string_view without_trailing_colons(std::string_view text);

bool number_shape(std::string_view text);
// What a number label takes: number_shape, or ASCII letters beside the
// digits ("K482913", "CUS-771204"); at least one digit.
bool number_value_shape(std::string_view text);
bool bank_code_shape(std::string_view text);
bool staff_code_shape(std::string_view text);
// Two letters, six digits and a letter once white space and "-" are removed.
bool insurance_number_test(std::string_view text);
// Three parts of one to four digits, split at . / -, not all one digit long;
// or a date written with its month's name and nothing else ("6 July 1967").
bool date_test(std::string_view text, const DateWords& dates);

// Whether a cell under a header of this shape holds a value.
bool table_value_ok(ValueShape shape, std::string_view value, const DateWords& dates);

}  // namespace quillet
