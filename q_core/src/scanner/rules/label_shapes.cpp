/*
 * Reduces words to the form that is compared with keywords, and tests whether a text has the shape
 * a label asks for. Some tests judge single words while a value is collected after a label; others
 * judge the finished value. table_value_ok picks the test for a whole table cell. LabelWordSet
 * alone keeps state between calls.
 */
#include "scanner/rules/label_shapes.h"

#include "scanner/general_rules/email.h"
#include "scanner/general_rules/rule_text.h"
#include "scanner/word_tests.h"
#include "text/normalize.h"
#include "text/utf8.h"

#include <optional>
#include <vector>

namespace quillet {
namespace {

bool is_core_character(char32_t c) {
  return is_letter_or_digit(c) || c == U'+' || c == U'-' || c == U'.' || c == U'/' || c == U'@';
}

bool has_ascii_digit(std::string_view text) {
  for (char c : text) {
    if (is_ascii_digit(c)) return true;
  }
  return false;
}

std::vector<std::string_view> white_space_words(std::string_view text) {
  std::vector<std::string_view> words;
  for (const WordSpan& word : split_words(text)) words.push_back(word.text);
  return words;
}

}  // namespace

// Only the ends are cut: "(030-12)," gives "030-12", and a character outside the set stays when it
// stands between two inside it. A final full stop belongs to the core, so "Nr." keeps its stop.
std::string_view core_of_word(std::string_view word) {
  std::size_t first = word.size();
  std::size_t last_end = 0;
  std::size_t offset = 0;
  while (offset < word.size()) {
    const DecodedChar c = decode_at(word, offset);
    if (is_core_character(c.cp)) {
      // While first equals the word's size, no core character has been found yet.
      if (first == word.size()) first = offset;
      last_end = offset + c.length;
    }
    offset += c.length;
  }
  if (first == word.size()) return {};
  return word.substr(first, last_end - first);
}

bool is_label_word(std::string_view word, std::span<const LabelKeyword> keywords) {
  const std::string normalised = nfc_lower(core_of_word(word));
  for (const LabelKeyword& keyword : keywords) {
    if (keyword.keyword == normalised) return true;
  }
  return false;
}

LabelWordSet::LabelWordSet(std::span<const LabelKeyword> keywords) {
  for (const LabelKeyword& keyword : keywords) keywords_.insert(keyword.keyword);
}

// Overwrites form_ on each call, so one object must not be used from two threads at once.
bool LabelWordSet::contains(std::string_view word) {
  nfc_lower_into(core_of_word(word), form_);
  return keywords_.contains(form_);
}

std::string_view without_trailing_colons(std::string_view text) {
  while (!text.empty() && text.back() == ':') text.remove_suffix(1);
  return text;
}

// Also the first test for a one-word date after a label. "12/1990" passes here, but digit_date
// later refuses it for having two parts.
bool number_shape(std::string_view text) {
  if (!has_ascii_digit(text)) return false;
  for (char c : text) {
    if (!is_ascii_digit(c) && c != '(' && c != ')' && c != '+' && c != '-' && c != '.' &&
        c != '/') {
      return false;
    }
  }
  return true;
}

bool number_value_shape(std::string_view text) {
  if (!has_ascii_digit(text)) return false;
  for (char c : text) {
    if (!is_ascii_alnum(c) && c != '(' && c != ')' && c != '+' && c != '-' && c != '.' && c != '/') {
      return false;
    }
  }
  return true;
}

// A digit, or no small letter, tells a code from an ordinary word: "GENODEFF" and "de89" pass,
// "Bank" does not. This is how collect_value stops at the sentence that follows a code.
bool bank_code_shape(std::string_view text) {
  if (text.empty()) return false;
  bool digit = false;
  bool small = false;
  for (char c : text) {
    if (!is_ascii_alnum(c)) return false;
    digit = digit || is_ascii_digit(c);
    small = small || is_ascii_small(c);
  }
  return digit || !small;
}

// Needs both a digit and a letter: "A-17" passes, while "2024/15" and "HR-B" fail.
bool staff_code_shape(std::string_view text) {
  text = trim_white_space(text);
  if (text.empty()) return false;
  bool digit = false;
  bool letter = false;
  for (char c : text) {
    if (!is_ascii_alnum(c) && c != '-' && c != '/') return false;
    digit = digit || is_ascii_digit(c);
    letter = letter || is_ascii_letter(c);
  }
  return digit && letter;
}

bool insurance_number_test(std::string_view text) {
  std::string compact;
  for (char c : without_white_space(text)) {
    if (c != '-') compact.push_back(c);
  }
  // The length is settled first, so the loop can index up to 8. "AB 12 34 56 C" becomes
  // "AB123456C", with letters at 0, 1 and 8.
  if (compact.size() != 9) return false;
  for (std::size_t i = 0; i < 9; ++i) {
    const bool letter_place = i < 2 || i == 8;
    if (letter_place ? !is_ascii_letter(compact[i]) : !is_ascii_digit(compact[i])) return false;
  }
  return true;
}

namespace {

bool digit_date(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t from = 0;
  // Runs one step past the last character to close the final part; the size test must come first,
  // so that text[i] is not read there. "3.4.1990" gives "3", "4" and "1990".
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '.' || text[i] == '/' || text[i] == '-') {
      parts.push_back(text.substr(from, i - from));
      from = i + 1;
    }
  }
  if (parts.size() != 3) return false;
  bool all_one_digit = true;
  for (std::string_view part : parts) {
    // Two separators in a row leave an empty part, so "12..90" is refused.
    if (part.empty() || part.size() > 4) return false;
    for (char c : part) {
      if (!is_ascii_digit(c)) return false;
    }
    all_one_digit = all_one_digit && part.size() == 1;
  }
  // Refuses forms such as "1.2.3", which read like a section or version number.
  return !all_one_digit;
}

bool written_date(std::string_view text, const DateWords& dates) {
  const std::vector<std::string_view> words = white_space_words(text);
  const std::optional<DateWords::Reading> date = dates.read(words);
  // The reading must cover the whole text: three words read out of four is no date. A lead word is
  // refused too; the pass after labels has already stepped over it when it tests the value.
  return date && date->lead == 0 && date->words == words.size();
}

}  // namespace

bool date_test(std::string_view text, const DateWords& dates) {
  text = trim_white_space(text);
  return digit_date(text) || written_date(text, dates);
}

bool table_value_ok(ValueShape shape, std::string_view value, const DateWords& dates) {
  switch (shape) {
    case ValueShape::Number:
      return number_value_shape(value);
    case ValueShape::Identifier:
    case ValueShape::Word:
    case ValueShape::Line:
      return !value.empty();
    case ValueShape::BankCode:
      // Spaces are allowed because a cell holds all groups of a code at once. An empty value would
      // pass, but read_column skips those before calling.
      for (char c : value) {
        if (c != ' ' && !is_ascii_alnum(c)) return false;
      }
      return true;
    case ValueShape::Name:
      return starts_with_upper_case_letter(value);
    case ValueShape::FullName: {
      const std::vector<std::string_view> words = white_space_words(value);
      // The count is checked before words[1] is read. "Ada" alone fails, and words after the
      // second are not tested.
      return words.size() >= 2 && starts_with_upper_case_letter(words[0]) &&
             starts_with_upper_case_letter(words[1]);
    }
    case ValueShape::Email:
      return is_email_address(value);
    case ValueShape::InsuranceNumber:
      return insurance_number_test(value);
    case ValueShape::StaffCode:
      return staff_code_shape(value);
    case ValueShape::Date:
      return date_test(value, dates);
  }
  // Each shape returns inside the switch; with no default there, a compiler that warns about
  // unhandled enumerators can point out a newly added one.
  return false;
}

}  // namespace quillet
