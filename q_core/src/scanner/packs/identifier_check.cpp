#include "scanner/packs/identifier_check.h"

#include "scanner/general_rules/rule_text.h"
#include "scanner/word_tests.h"
#include "text/utf8.h"

#include <algorithm>
#include <optional>

namespace quillet {
namespace {

constexpr std::size_t kMostWords = 7;
constexpr std::size_t kMostContextWords = 4;

bool is_piece_separator(char c) { return c == '-' || c == '.' || c == '/'; }

// What the runner needs to know of each word, worked out once per text.
struct WordFacts {
  std::string_view core;
  bool fits_as_start = false;   // may start a candidate (its core may open with "+")
  std::size_t reach = 0;        // the last word a candidate that holds this one may end on
  std::size_t compact_end = 0;  // its part of TextFacts::compact ends here
  std::size_t groups_end = 0;   // and of TextFacts::groups here
  std::size_t lowered_end = 0;  // and of TextFacts::lowered here
};

struct TextFacts {
  std::vector<WordFacts> words;
  std::string compact;                // every word's core without "-" "." "/", back to back
  std::vector<std::uint64_t> groups;  // every word's pieces, back to back
  std::string lowered;                // every word's core lower-cased, back to back

  std::string_view lowered_core(std::size_t w) const {
    const std::size_t from = w == 0 ? 0 : words[w - 1].lowered_end;
    return std::string_view(lowered).substr(from, words[w].lowered_end - from);
  }
};

// Trimming takes punctuation only, so a word that begins and ends with an
// ASCII letter or digit is its own core; most words do.
std::string_view core_of(std::string_view word) {
  if (!word.empty() && is_ascii_alnum(word.front()) && is_ascii_alnum(word.back())) return word;
  return trim_punctuation_and_dots(word);
}

bool core_fits(std::string_view text, std::string_view core) {
  if (core.empty() || text.ends_with(':')) return false;
  bool alnum = false;
  for (std::size_t i = 0; i < core.size(); ++i) {
    const char c = core[i];
    if (is_ascii_alnum(c)) {
      alnum = true;
    } else if (!is_piece_separator(c) && !(i == 0 && c == '+')) {
      return false;
    }
  }
  return alnum;
}

// A piece counts its letters and digits; a lone "+" is a piece of none.
void add_pieces(std::string_view core, TextFacts& text) {
  std::uint64_t piece = 0;
  bool in_piece = false;
  for (char ch : core) {
    if (is_piece_separator(ch)) {
      if (in_piece) text.groups.push_back(piece);
      piece = 0;
      in_piece = false;
      continue;
    }
    text.compact.push_back(ch);
    in_piece = true;
    if (is_ascii_alnum(ch)) ++piece;
  }
  if (in_piece) text.groups.push_back(piece);
}

// Full lower-casing maps ASCII as ASCII; most cores need no more than that.
void add_lowered(std::string_view core, std::string& out) {
  if (!is_ascii_text(core)) {
    out += to_lower_full(core);
    return;
  }
  for (char c : core) out.push_back(ascii_lower(c));
}

// A candidate never crosses a line or page, and only its last word may close
// a phrase; so the words a candidate may run over end at each word's reach,
// and every shorter run from the same start is a candidate too.
TextFacts facts_of(const std::vector<WordSpan>& words) {
  TextFacts text;
  text.words.resize(words.size());
  std::vector<bool> joins_next(words.size());
  for (std::size_t w = 0; w < words.size(); ++w) {
    WordFacts& f = text.words[w];
    f.core = core_of(words[w].text);
    f.fits_as_start = core_fits(words[w].text, f.core);
    if (f.fits_as_start) add_pieces(f.core, text);
    add_lowered(f.core, text.lowered);
    f.compact_end = text.compact.size();
    f.groups_end = text.groups.size();
    f.lowered_end = text.lowered.size();
    if (w > 0) {
      // Only a start word's core may open with "+".
      joins_next[w - 1] = f.fits_as_start && f.core.front() != '+' &&
                          !words[w].after_line_break && !words[w].after_page_break &&
                          !ends_with_any(words[w - 1].text, ",.:;!?)");
    }
  }
  for (std::size_t w = words.size(); w-- > 0;) {
    text.words[w].reach = joins_next[w] ? text.words[w + 1].reach : w;
  }
  return text;
}

// The context of a start word: the lower-cased cores before it on its line,
// nearest first. It is kept up to date word by word: a word that opens a
// line forgets what stood before it, and each non-empty core goes in front
// once its word is passed.
void forget_at_line_start(const WordSpan& word, std::vector<std::string_view>& context) {
  if (word.after_line_break) context.clear();
}

void push_context(std::string_view lowered, std::vector<std::string_view>& context) {
  if (lowered.empty()) return;
  if (context.size() < kMostContextWords) context.emplace_back();
  for (std::size_t i = context.size() - 1; i > 0; --i) context[i] = context[i - 1];
  context.front() = lowered;
}

}  // namespace

void run_identifier_check(const std::vector<WordSpan>& words, std::string_view pack_code,
                          IdentifierCheck check, std::vector<ScanHit>& hits) {
  const TextFacts text = facts_of(words);
  IdCandidate candidate;   // its buffers serve every start word
  std::size_t passed = 0;  // the context holds the words before this one
  const auto move_context_to = [&](std::size_t s) {
    for (; passed < s; ++passed) {
      forget_at_line_start(words[passed], candidate.context);
      push_context(text.lowered_core(passed), candidate.context);
    }
    forget_at_line_start(words[s], candidate.context);
  };
  std::size_t s = 0;
  while (s < words.size()) {
    const WordFacts& first = text.words[s];
    std::size_t next = s + 1;
    if (first.fits_as_start) {
      move_context_to(s);
      const std::size_t first_compact = s == 0 ? 0 : text.words[s - 1].compact_end;
      const std::size_t first_group = s == 0 ? 0 : text.words[s - 1].groups_end;
      // Longest first; each shorter candidate is the longer one cut back.
      const std::size_t longest = std::min(first.reach, s + kMostWords - 1);
      candidate.compact.assign(text.compact, first_compact,
                               text.words[longest].compact_end - first_compact);
      candidate.groups.assign(
          text.groups.begin() + static_cast<std::ptrdiff_t>(first_group),
          text.groups.begin() + static_cast<std::ptrdiff_t>(text.words[longest].groups_end));
      for (std::size_t last = longest;; --last) {
        const WordFacts& end_word = text.words[last];
        candidate.compact.resize(end_word.compact_end - first_compact);
        candidate.groups.resize(end_word.groups_end - first_group);
        if (const std::optional<CheckHit> found = check(candidate)) {
          const std::uint64_t start =
              words[s].start + static_cast<std::uint64_t>(first.core.data() - words[s].text.data());
          const std::uint64_t end =
              words[last].start +
              static_cast<std::uint64_t>(end_word.core.data() - words[last].text.data()) +
              end_word.core.size();
          hits.push_back(detector_hit(std::string(pack_code) + ":" + found->rule,
                                      found->description, start, end, found->state,
                                      Source::LanguagePack, found->kind));
          next = last + 1;
          break;
        }
        if (last == s) break;
      }
    }
    s = next;
  }
}

std::string suggestion_form(std::string_view sentence) {
  return std::string(sentence) +
         " \u2014 but written this way an ordinary number can look the same, so your word decides";
}

bool context_holds(const IdCandidate& candidate, std::initializer_list<std::string_view> words) {
  for (std::string_view word : candidate.context) {
    if (std::find(words.begin(), words.end(), word) != words.end()) return true;
  }
  return false;
}

bool groups_are(const IdCandidate& candidate, std::initializer_list<std::uint64_t> sizes) {
  return std::equal(candidate.groups.begin(), candidate.groups.end(), sizes.begin(), sizes.end());
}

}  // namespace quillet
