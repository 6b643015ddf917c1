#include "scanner/rules/label_keyword_pass.h"

#include "scanner/general_rules/email.h"
#include "scanner/general_rules/rule_text.h"
#include "scanner/rules/label_hit.h"
#include "scanner/rules/label_shapes.h"
#include "scanner/word_tests.h"
#include "text/normalize.h"
#include "text/utf8.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

namespace quillet {
namespace {

constexpr std::size_t kMaxLabelWords = 4;
constexpr std::size_t kMaxNumberWords = 8;
constexpr std::size_t kMaxNameWords = 4;

struct LabelWord {
  std::string_view text;
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  bool line_break = false;
  bool gap = false;  // a tab, or two or more white-space characters, before it
};

std::vector<LabelWord> label_words(std::string_view text) {
  std::vector<LabelWord> out;
  std::uint64_t previous_end = 0;
  for (const WordSpan& word : split_words(text)) {
    const std::string_view space = text.substr(previous_end, word.start - previous_end);
    std::size_t characters = 0;
    for (std::size_t i = 0; i < space.size(); i += decode_at(space, i).length) ++characters;
    const bool gap = space.find('\t') != std::string_view::npos || characters >= 2;
    out.push_back({word.text, word.start, word.end, word.after_line_break, gap});
    previous_end = word.end;
  }
  return out;
}

bool ends_with_colon(std::string_view text) { return !text.empty() && text.back() == ':'; }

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
  std::string label;  // as written, trailing colons removed
};

// The longest label of at most max_words words that ends with word i; of
// equal keywords the last in list order wins, so a taught rule beats a
// built-in one.
std::optional<Match> label_ending_at(const std::vector<LabelWord>& words, std::size_t i,
                                     std::size_t max_words,
                                     std::span<const LabelKeyword> keywords) {
  std::optional<Match> match;
  std::string joined;
  for (std::size_t n = 1; n <= max_words && n <= i + 1; ++n) {
    const std::size_t first = i + 1 - n;
    if (n >= 2 && words[first + 1].line_break) break;
    joined = n == 1 ? std::string(words[i].text) : std::string(words[first].text) + " " + joined;
    const std::string_view label = without_trailing_colons(joined);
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

bool looks_like_value(const LabelWord& word, ValueShape shape) {
  if (word.line_break) return false;
  const std::string_view core = core_of_word(word.text);
  if (has_ascii_digit(core)) return true;
  return shape == ValueShape::BankCode && core.size() >= 8 && bank_code_shape(core) &&
         !has_ascii_small(core);
}

bool ends_value_before(const std::vector<LabelWord>& words, std::size_t x, std::size_t v,
                       ValueShape shape, std::span<const LabelKeyword> keywords) {
  const LabelWord& word = words[x];
  if (word.line_break) return true;
  if (ends_with_colon(word.text) &&
      is_keyword(nfc_lower(word.text.substr(0, word.text.size() - 1)), keywords)) {
    return true;
  }
  const bool later = x != v;
  if (later &&
      (shape == ValueShape::BankCode || shape == ValueShape::Name ||
       shape == ValueShape::FullName) &&
      is_label_word(word.text, keywords)) {
    return true;
  }
  return later && (shape == ValueShape::Number || shape == ValueShape::BankCode) && word.gap;
}

// The index just after the value's last word (v when nothing is taken).
std::size_t collect_value(const std::vector<LabelWord>& words, std::size_t v, ValueShape shape,
                          std::span<const LabelKeyword> keywords) {
  std::size_t x = v;
  for (; x < words.size(); ++x) {
    if (ends_value_before(words, x, v, shape, keywords)) break;
    const std::string_view core = core_of_word(words[x].text);
    const bool first = x == v;
    const std::size_t taken = x - v;
    bool ok = false;
    switch (shape) {
      case ValueShape::Number:
        ok = taken < kMaxNumberWords &&
             (number_shape(core) || (first && core.starts_with('+') && core.size() > 1));
        break;
      case ValueShape::Identifier:
      case ValueShape::Word:
        ok = first && !core.empty();
        break;
      case ValueShape::BankCode:
      case ValueShape::InsuranceNumber:
        ok = taken < kMaxNumberWords && bank_code_shape(core);
        break;
      case ValueShape::Name:
      case ValueShape::FullName:
        ok = taken < kMaxNameWords && starts_with_upper_case_letter(core);
        if (ok && !first && words[x].text.ends_with(',')) return x + 1;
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
    }
    if (!ok) break;
  }
  return x;
}

bool whole_value_ok(ValueShape shape, std::string_view value) {
  switch (shape) {
    case ValueShape::InsuranceNumber:
      return insurance_number_test(value);
    case ValueShape::StaffCode:
      return staff_code_shape(value);
    case ValueShape::Date:
      return date_test(value);
    default:
      return true;
  }
}

std::uint64_t end_less_value_punctuation(std::string_view text, const LabelWord& word) {
  std::uint64_t end = word.end;
  while (end > word.start) {
    const char c = text[end - 1];
    if (c != ',' && c != '.' && c != ')' && c != ':' && c != ';') break;
    --end;
  }
  return end;
}

}  // namespace

void find_values_after_labels(std::string_view text, std::span<const LabelKeyword> keywords,
                              std::span<const std::string> titles, std::vector<ScanHit>& hits) {
  std::size_t max_words = 1;
  std::unordered_set<std::string> last_words;
  for (const LabelKeyword& keyword : keywords) {
    const std::vector<WordSpan> parts = split_words(keyword.keyword);
    max_words = std::max(max_words, std::min(parts.size(), kMaxLabelWords));
    if (!parts.empty()) last_words.emplace(parts.back().text);
  }

  const std::vector<LabelWord> words = label_words(text);
  std::string last;  // reused: most words are ASCII and need no copy of their own
  for (std::size_t i = 0; i < words.size(); ++i) {
    nfc_lower_into(without_trailing_colons(words[i].text), last);
    if (!last_words.contains(last)) continue;
    const std::optional<Match> match = label_ending_at(words, i, max_words, keywords);
    if (!match) continue;
    const LabelKeyword& keyword = *match->keyword;

    std::size_t v = i + 1;
    if (v < words.size() && !words[v].line_break && is_number_word(core_of_word(words[v].text))) {
      ++v;
    }
    if (keyword.shape == ValueShape::Name) {
      while (v < words.size() && !words[v].line_break &&
             is_title(core_of_word(words[v].text), titles)) {
        ++v;
      }
    }
    if (!ends_with_colon(words[i].text) &&
        (v >= words.size() || !looks_like_value(words[v], keyword.shape))) {
      continue;
    }
    const std::size_t after = collect_value(words, v, keyword.shape, keywords);
    if (after == v) continue;
    if (keyword.shape == ValueShape::FullName && after - v < 2) continue;
    const std::uint64_t start = words[v].start;
    const std::uint64_t end = end_less_value_punctuation(text, words[after - 1]);
    if (end <= start) continue;
    if (!whole_value_ok(keyword.shape, text.substr(start, end - start))) continue;
    hits.push_back(label_hit_after(keyword, match->label, start, end));
  }
}

}  // namespace quillet
