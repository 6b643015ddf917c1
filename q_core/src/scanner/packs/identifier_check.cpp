#include "scanner/packs/identifier_check.h"

#include "scanner/general_rules/rule_text.h"
#include "scanner/word_tests.h"
#include "text/utf8.h"

#include <algorithm>

namespace quillet {
namespace {

constexpr std::size_t kMostWords = 7;
constexpr std::size_t kMostContextWords = 4;

bool is_piece_separator(char c) { return c == '-' || c == '.' || c == '/'; }

bool ends_with_closer(std::string_view text) { return ends_with_any(text, ",.:;!?)"); }

// Whether word w may stand in a candidate that starts at s and ends at last.
bool fits(const std::vector<WordSpan>& words, std::size_t w, std::size_t s, std::size_t last) {
  const WordSpan& word = words[w];
  if (w != s && (word.after_line_break || word.after_page_break)) return false;
  if (w != last && ends_with_closer(word.text)) return false;
  if (word.text.ends_with(':')) return false;
  const std::string_view core = trim_punctuation_and_dots(word.text);
  if (core.empty()) return false;
  bool alnum = false;
  for (std::size_t i = 0; i < core.size(); ++i) {
    const char c = core[i];
    if (is_ascii_alnum(c)) {
      alnum = true;
    } else if (!is_piece_separator(c) && !(w == s && i == 0 && c == '+')) {
      return false;
    }
  }
  return alnum;
}

IdCandidate candidate_of(const std::vector<WordSpan>& words, std::size_t s, std::size_t n) {
  IdCandidate candidate;
  for (std::size_t w = s; w < s + n; ++w) {
    const std::string_view core = trim_punctuation_and_dots(words[w].text);
    std::uint64_t piece = 0;
    for (char c : core) {
      if (is_piece_separator(c)) {
        if (piece > 0) candidate.groups.push_back(piece);
        piece = 0;
        continue;
      }
      candidate.compact.push_back(c);
      if (is_ascii_alnum(c)) ++piece;
    }
    if (piece > 0) candidate.groups.push_back(piece);
  }
  if (words[s].after_line_break) return candidate;
  for (std::size_t back = 1; back <= s && candidate.context.size() < kMostContextWords; ++back) {
    const WordSpan& word = words[s - back];
    const std::string_view core = trim_punctuation_and_dots(word.text);
    if (!core.empty()) candidate.context.push_back(to_lower_full(core));
    if (word.after_line_break) break;
  }
  return candidate;
}

std::uint64_t core_start(const WordSpan& word) {
  const std::string_view core = trim_punctuation_and_dots(word.text);
  return word.start + static_cast<std::uint64_t>(core.data() - word.text.data());
}

std::uint64_t core_end(const WordSpan& word) {
  const std::string_view core = trim_punctuation_and_dots(word.text);
  return core_start(word) + core.size();
}

}  // namespace

void run_identifier_check(const std::vector<WordSpan>& words, std::string_view pack_code,
                          IdentifierCheck check, std::vector<ScanHit>& hits) {
  std::size_t s = 0;
  while (s < words.size()) {
    std::size_t next = s + 1;
    for (std::size_t n = std::min(kMostWords, words.size() - s); n >= 1; --n) {
      const std::size_t last = s + n - 1;
      bool valid = true;
      for (std::size_t w = s; w <= last && valid; ++w) valid = fits(words, w, s, last);
      if (!valid) continue;
      const std::optional<CheckHit> found = check(candidate_of(words, s, n));
      if (!found) continue;
      hits.push_back(detector_hit(std::string(pack_code) + ":" + found->rule, found->description,
                                  core_start(words[s]), core_end(words[last]), found->state,
                                  Source::LanguagePack, found->kind));
      next = last + 1;
      break;
    }
    s = next;
  }
}

std::string suggestion_form(std::string_view sentence) {
  return std::string(sentence) +
         " \u2014 but written this way an ordinary number can look the same, so your word decides";
}

bool context_holds(const IdCandidate& candidate, std::initializer_list<std::string_view> words) {
  for (const std::string& word : candidate.context) {
    if (std::find(words.begin(), words.end(), word) != words.end()) return true;
  }
  return false;
}

bool groups_are(const IdCandidate& candidate, std::initializer_list<std::uint64_t> sizes) {
  return std::equal(candidate.groups.begin(), candidate.groups.end(), sizes.begin(), sizes.end());
}

}  // namespace quillet
