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
  bool fits = false;           // may stand in a candidate after its first word
  bool fits_as_start = false;  // may start one (its core may open with "+")
  bool ends_with_closer = false;
  bool breaks_before = false;  // a line or page break stands before it
};

bool core_fits(std::string_view text, std::string_view core, bool may_open_with_plus) {
  if (core.empty() || text.ends_with(':')) return false;
  bool alnum = false;
  for (std::size_t i = 0; i < core.size(); ++i) {
    const char c = core[i];
    if (is_ascii_alnum(c)) {
      alnum = true;
    } else if (!is_piece_separator(c) && !(may_open_with_plus && i == 0 && c == '+')) {
      return false;
    }
  }
  return alnum;
}

std::vector<WordFacts> facts_of(const std::vector<WordSpan>& words) {
  std::vector<WordFacts> facts;
  facts.reserve(words.size());
  for (const WordSpan& word : words) {
    const std::string_view core = trim_punctuation_and_dots(word.text);
    facts.push_back({core, core_fits(word.text, core, false), core_fits(word.text, core, true),
                     ends_with_any(word.text, ",.:;!?)"),
                     word.after_line_break || word.after_page_break});
  }
  return facts;
}

// A candidate never crosses a line or page, and only its last word may close
// a phrase.
bool valid_candidate(const std::vector<WordFacts>& facts, std::size_t s, std::size_t last) {
  if (!facts[s].fits_as_start || (s != last && facts[s].ends_with_closer)) return false;
  for (std::size_t w = s + 1; w <= last; ++w) {
    if (facts[w].breaks_before || !facts[w].fits) return false;
    if (w != last && facts[w].ends_with_closer) return false;
  }
  return true;
}

// The compact form and groups of the words from s, with how much of each the
// first n words make, so that shorter candidates are prefixes of the longest.
struct Pieces {
  IdCandidate longest;
  std::size_t compact_size[kMostWords + 1] = {};
  std::size_t group_count[kMostWords + 1] = {};
};

void fill_pieces(const std::vector<WordFacts>& facts, std::size_t s, std::size_t most,
                 Pieces& pieces) {
  IdCandidate& c = pieces.longest;
  c.compact.clear();
  c.groups.clear();
  for (std::size_t n = 1; n <= most; ++n) {
    // A piece counts its letters and digits; a lone "+" is a piece of none.
    std::uint64_t piece = 0;
    bool in_piece = false;
    for (char ch : facts[s + n - 1].core) {
      if (is_piece_separator(ch)) {
        if (in_piece) c.groups.push_back(piece);
        piece = 0;
        in_piece = false;
        continue;
      }
      c.compact.push_back(ch);
      in_piece = true;
      if (is_ascii_alnum(ch)) ++piece;
    }
    if (in_piece) c.groups.push_back(piece);
    pieces.compact_size[n] = c.compact.size();
    pieces.group_count[n] = c.groups.size();
  }
}

// Lower-cased cores, made on first use and kept for the rest of the text.
class LoweredCores {
 public:
  explicit LoweredCores(const std::vector<WordFacts>& facts)
      : facts_(facts), lowered_(facts.size()) {}
  const std::string& at(std::size_t w) {
    if (!lowered_[w]) lowered_[w] = to_lower_full(facts_[w].core);
    return *lowered_[w];
  }

 private:
  const std::vector<WordFacts>& facts_;
  std::vector<std::optional<std::string>> lowered_;
};

// The candidate's context, written into `context` so that its strings keep
// their buffers from one start word to the next.
void fill_context(const std::vector<WordSpan>& words, const std::vector<WordFacts>& facts,
                  std::size_t s, LoweredCores& lowered, std::vector<std::string>& context) {
  std::size_t taken = 0;
  if (!words[s].after_line_break) {
    for (std::size_t back = 1; back <= s && taken < kMostContextWords; ++back) {
      const std::size_t w = s - back;
      if (!facts[w].core.empty()) {
        if (context.size() <= taken) context.emplace_back();
        context[taken++] = lowered.at(w);
      }
      if (words[w].after_line_break) break;
    }
  }
  context.resize(taken);
}

}  // namespace

void run_identifier_check(const std::vector<WordSpan>& words, std::string_view pack_code,
                          IdentifierCheck check, std::vector<ScanHit>& hits) {
  const std::vector<WordFacts> facts = facts_of(words);
  LoweredCores lowered(facts);
  Pieces pieces;  // reused for every start word
  std::size_t s = 0;
  while (s < words.size()) {
    std::size_t next = s + 1;
    const std::size_t most = std::min(kMostWords, words.size() - s);
    bool pieces_made = false;
    for (std::size_t n = most; n >= 1; --n) {
      const std::size_t last = s + n - 1;
      if (!valid_candidate(facts, s, last)) continue;
      if (!pieces_made) {
        fill_pieces(facts, s, n, pieces);
        fill_context(words, facts, s, lowered, pieces.longest.context);
        pieces_made = true;
      }
      // Longest first: each shorter candidate is the longer one cut back.
      IdCandidate& candidate = pieces.longest;
      candidate.compact.resize(pieces.compact_size[n]);
      candidate.groups.resize(pieces.group_count[n]);
      const std::optional<CheckHit> found = check(candidate);
      if (!found) continue;
      const std::uint64_t start =
          words[s].start + static_cast<std::uint64_t>(facts[s].core.data() - words[s].text.data());
      const std::uint64_t end =
          words[last].start +
          static_cast<std::uint64_t>(facts[last].core.data() - words[last].text.data()) +
          facts[last].core.size();
      hits.push_back(detector_hit(std::string(pack_code) + ":" + found->rule, found->description,
                                  start, end, found->state, Source::LanguagePack, found->kind));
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
