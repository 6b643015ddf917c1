#include "scanner/rules/label_keyword_pass.h"

#include "scanner/general_rules/email.h"
#include "scanner/general_rules/rule_text.h"
#include "scanner/rules/label_hit.h"
#include "scanner/rules/label_shapes.h"
#include "scanner/word_tests.h"
#include "text/normalize.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_set>
#include <utility>

namespace quillet {
namespace {

constexpr std::size_t kMaxLabelWords = 4;
constexpr std::size_t kMaxNumberWords = 8;
constexpr std::size_t kMaxNameWords = 4;

// The scan's words with what the pass asks about the space before each: a
// line feed there, a gap (a tab, two or more white-space characters, or a
// cell separator) and a cell separator alone. Worked out when asked, so the
// pass needs no list of its own beside the scan's.
class LabelWords {
public:
  LabelWords(std::string_view text, const std::vector<WordSpan>& words, FieldSeparator separator)
      : text_(text), words_(words), separator_(static_cast<char>(separator)) {}

  std::size_t size() const { return words_.size(); }
  const WordSpan& operator[](std::size_t i) const { return words_[i]; }
  std::string_view text(std::size_t i) const { return words_[i].text; }
  bool line_break(std::size_t i) const { return words_[i].after_line_break; }
  bool gap(std::size_t i) const {
    const std::string_view space = space_before(i);
    if (space.find('\t') != std::string_view::npos || cell_break(i)) return true;
    std::size_t characters = 0;
    for (std::size_t k = 0; k < space.size() && characters < 2; k += decode_at(space, k).length) ++characters;
    return characters >= 2;
  }
  // A separator between cells stands in the space before word i. Only a
  // separator that splits cells lies between words: one inside a quoted cell
  // is part of a word.
  bool cell_break(std::size_t i) const {
    return separator_ != 0 && space_before(i).find(separator_) != std::string_view::npos;
  }

private:
  std::string_view space_before(std::size_t i) const {
    const std::uint64_t from = i == 0 ? 0 : words_[i - 1].end();
    return text_.substr(from, words_[i].start - from);
  }

  std::string_view text_;
  const std::vector<WordSpan>& words_;
  char separator_;
};

// Markdown writes a label in emphasis ("**Geburtsdatum:**", "__IBAN:__"); the
// marks are no part of the label, and the colon may stand inside them.
std::string_view without_emphasis(std::string_view text) {
  while (!text.empty() && (text.front() == '*' || text.front() == '_')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == '*' || text.back() == '_')) text.remove_suffix(1);
  return text;
}

// A label as written without its emphasis and its trailing colons.
std::string_view label_form(std::string_view text) {
  return without_emphasis(without_trailing_colons(without_emphasis(text)));
}

bool ends_with_colon(std::string_view text) {
  while (!text.empty() && (text.back() == '*' || text.back() == '_')) text.remove_suffix(1);
  return !text.empty() && text.back() == ':';
}

bool is_keyword(std::string_view normalised, std::span<const LabelKeyword> keywords) {
  return std::any_of(keywords.begin(), keywords.end(),
                     [&](const LabelKeyword& k) { return k.keyword == normalised; });
}

bool has_ascii_digit(std::string_view text) {
  return std::any_of(text.begin(), text.end(), is_ascii_digit);
}

bool has_ascii_small(std::string_view text) {
  return std::any_of(text.begin(), text.end(), is_ascii_small);
}

struct Match {
  const LabelKeyword* keyword = nullptr;
  std::string label;  // as written, emphasis and trailing colons removed
};

// The longest label of at most max_words words that ends with word i; of
// equal keywords the last in list order wins, so a taught rule beats a
// built-in one. A label stays within one line and one cell.
std::optional<Match> label_ending_at(const LabelWords& words, std::size_t i, std::size_t max_words,
                                     std::span<const LabelKeyword> keywords) {
  std::optional<Match> match;
  std::string joined;
  for (std::size_t n = 1; n <= max_words && n <= i + 1; ++n) {
    const std::size_t first = i + 1 - n;
    if (n >= 2 && (words.line_break(first + 1) || words.cell_break(first + 1))) break;
    joined = n == 1 ? std::string(words.text(i)) : std::string(words.text(first)) + " " + joined;
    const std::string_view label = label_form(joined);
    const std::string normalised = nfc_lower(label);
    for (auto it = keywords.rbegin(); it != keywords.rend(); ++it) {
      if (it->keyword == normalised) {
        match = Match{&*it, std::string(label)};
        break;
      }
    }
  }
  return match;
}

bool is_number_word(std::string_view core) {
  const std::string n = nfc_lower(core);
  return n == "nr" || n == "nr." || n == "-nr" || n == "-nr." || n == "nummer";
}

bool is_title(std::string_view core, std::span<const std::string> titles) {
  const std::string n = nfc_lower(core);
  return std::find(titles.begin(), titles.end(), n) != titles.end();
}

bool looks_like_value(const LabelWords& words, std::size_t v, ValueShape shape) {
  if (words.line_break(v)) return false;
  const std::string_view core = core_of_word(words.text(v));
  if (has_ascii_digit(core)) return true;
  return shape == ValueShape::BankCode && core.size() >= 8 && bank_code_shape(core) &&
         !has_ascii_small(core);
}

// An identifier written in groups ("013 815 08153", "GB 980 7806 84", "M XY
// 999"): ASCII letters and digits, with - . / inside, and a digit or no small
// letter, so that the words of the sentence after it end the value.
bool group_shape(std::string_view core) {
  bool alnum = false;
  for (char c : core) {
    if (is_ascii_alnum(c)) {
      alnum = true;
    } else if (c != '-' && c != '.' && c != '/') {
      return false;
    }
  }
  return alnum && (has_ascii_digit(core) || !has_ascii_small(core));
}

bool single_word_shape(ValueShape shape) { return shape == ValueShape::Identifier || shape == ValueShape::Word; }

bool ends_value_before(const LabelWords& words, std::size_t x, std::size_t v, ValueShape shape,
                       std::span<const LabelKeyword> keywords) {
  if (words.line_break(x)) return true;
  const std::string_view text = words.text(x);
  if (ends_with_colon(text) && is_keyword(nfc_lower(label_form(text)), keywords)) return true;
  if (x == v) return false;
  // A value stays in its cell.
  if (words.cell_break(x)) return true;
  if ((shape == ValueShape::BankCode || shape == ValueShape::Name || shape == ValueShape::FullName ||
       single_word_shape(shape) || shape == ValueShape::Line) &&
      is_label_word(text, keywords)) {
    return true;
  }
  return (shape == ValueShape::Number || shape == ValueShape::BankCode || single_word_shape(shape) ||
          shape == ValueShape::Line) &&
         words.gap(x);
}

// The index just after the value's last word (v when nothing is taken).
std::size_t collect_value(const LabelWords& words, std::size_t v, ValueShape shape,
                          std::span<const LabelKeyword> keywords) {
  std::size_t x = v;
  for (; x < words.size(); ++x) {
    if (ends_value_before(words, x, v, shape, keywords)) break;
    const std::string_view core = core_of_word(words.text(x));
    const bool first = x == v;
    const std::size_t taken = x - v;
    bool ok = false;
    switch (shape) {
      case ValueShape::Number:
        ok = taken < kMaxNumberWords &&
             (number_value_shape(core) || (first && core.starts_with('+') && core.size() > 1));
        break;
      case ValueShape::Identifier:
      case ValueShape::Word:
        // One word, or the groups of one value up to the end of its line.
        ok = first ? !core.empty()
                   : taken < kMaxNumberWords && group_shape(core) && group_shape(core_of_word(words.text(v)));
        if (ok && ends_with_any(words.text(x), ",;")) return x + 1;
        break;
      case ValueShape::BankCode:
      case ValueShape::InsuranceNumber:
        ok = taken < kMaxNumberWords && bank_code_shape(core);
        break;
      case ValueShape::Name:
      case ValueShape::FullName:
        ok = taken < kMaxNameWords && starts_with_upper_case_letter(core);
        if (ok && !first && words.text(x).ends_with(',')) return x + 1;
        break;
      case ValueShape::Email:
        ok = first && is_email_address(core);
        break;
      case ValueShape::StaffCode:
        ok = first && staff_code_shape(core);
        break;
      case ValueShape::Date:
        ok = first && number_shape(core);
        break;
      case ValueShape::Line:
        // An address runs to the end of its line: "Storgatan 12, 114 55 Stockholm".
        ok = !first || !core.empty();
        break;
    }
    if (!ok) break;
  }
  return x;
}

// A date written with its month's name from word v on, within v's line and
// cell: the index of its first word after any lead ("le"), and the index
// just after it.
std::optional<std::pair<std::size_t, std::size_t>> written_date_at(const LabelWords& words, std::size_t v,
                                                                   const DateWords& dates) {
  std::array<std::string_view, DateWords::kMostWords> texts;
  std::size_t count = 0;
  for (std::size_t x = v; x < words.size() && count < texts.size(); ++x) {
    if (words.line_break(x) || (x != v && words.cell_break(x))) break;
    texts[count++] = words.text(x);
  }
  const std::optional<DateWords::Reading> date = dates.read(std::span(texts.data(), count));
  if (!date) return std::nullopt;
  return std::pair{v + date->lead, v + date->lead + date->words};
}

bool whole_value_ok(ValueShape shape, std::string_view value, const DateWords& dates) {
  switch (shape) {
    case ValueShape::InsuranceNumber:
      return insurance_number_test(value);
    case ValueShape::StaffCode:
      return staff_code_shape(value);
    case ValueShape::Date:
      return date_test(value, dates);
    default:
      return true;
  }
}

std::uint64_t end_less_value_punctuation(std::string_view text, const WordSpan& word) {
  std::uint64_t end = word.end();
  while (end > word.start) {
    const char c = text[end - 1];
    if (c != ',' && c != '.' && c != ')' && c != ':' && c != ';') break;
    --end;
  }
  return end;
}

}  // namespace

void find_values_after_labels(std::string_view text, const std::vector<WordSpan>& scan_words,
                              const WordIds& ids, FieldSeparator separator, std::span<const LabelKeyword> keywords,
                              std::span<const std::string> titles, const DateWords& dates,
                              std::vector<ScanHit>& hits) {
  std::size_t max_words = 1;
  std::unordered_set<std::string> last_words;
  for (const LabelKeyword& keyword : keywords) {
    const std::vector<WordSpan> parts = split_words(keyword.keyword);
    max_words = std::max(max_words, std::min(parts.size(), kMaxLabelWords));
    if (!parts.empty()) last_words.emplace(parts.back().text);
  }

  const LabelWords words(text, scan_words, separator);
  // Most words are repeats: whether one can end a label is asked once.
  WordAnswers ends_label(ids);
  std::string last;  // reused: most words are ASCII and need no copy of their own
  SharedTextPool sentences;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const bool can_end = ends_label(i, [&] {
      nfc_lower_into(label_form(words.text(i)), last);
      return last_words.contains(last);
    });
    if (!can_end) continue;
    const std::optional<Match> match = label_ending_at(words, i, max_words, keywords);
    if (!match) continue;
    const LabelKeyword& keyword = *match->keyword;

    std::size_t v = i + 1;
    if (v < words.size() && !words.line_break(v) && is_number_word(core_of_word(words.text(v)))) ++v;
    if (keyword.shape == ValueShape::Name) {
      while (v < words.size() && !words.line_break(v) && is_title(core_of_word(words.text(v)), titles)) ++v;
    }
    // A one-word value may be a date written in words: "3. März 1990".
    std::optional<std::pair<std::size_t, std::size_t>> date;
    if (v < words.size() && (single_word_shape(keyword.shape) || keyword.shape == ValueShape::Date)) {
      date = written_date_at(words, v, dates);
      if (date) v = date->first;
    }
    if (!ends_with_colon(words.text(i)) && (v >= words.size() || !looks_like_value(words, v, keyword.shape))) {
      continue;
    }
    const std::size_t after = date ? date->second : collect_value(words, v, keyword.shape, keywords);
    if (after == v) continue;
    if (keyword.shape == ValueShape::FullName && after - v < 2) continue;
    const std::uint64_t start = words[v].start;
    const std::uint64_t end = end_less_value_punctuation(text, words[after - 1]);
    if (end <= start) continue;
    if (!whole_value_ok(keyword.shape, text.substr(start, end - start), dates)) continue;
    hits.push_back(label_hit_after(keyword, match->label, start, end, sentences));
  }
}

}  // namespace quillet
