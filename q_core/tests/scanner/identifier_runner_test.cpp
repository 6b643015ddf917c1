// The identifier runner against a plain reading of its rules on random texts:
// every candidate, longest first at each start, with its context walked back
// afresh. The runner works each word out once; the two must agree exactly.
#include "scanner/general_rules/rule_text.h"
#include "scanner/packs/es/spanish_checks.h"
#include "scanner/packs/fr/french_checks.h"
#include "scanner/word_tests.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <string>
#include <vector>

namespace quillet {
namespace {

// The characters that may join pieces within one word. They are dropped from the compact form and
// start a new group.
bool is_separator(char c) { return c == '-' || c == '.' || c == '/'; }

// Says whether a word may be part of an identifier at all: ASCII letters, digits and separators,
// with at least one letter or digit. A plus sign is accepted only as the first character of the
// candidate's first word, so "+34" can open a candidate but not continue one.
bool word_fits(const WordSpan& word, bool is_start) {
  const std::string_view core = trim_punctuation_and_dots(word.text);
  // A word ending in a colon, such as "NUSS:", introduces what follows. It can serve as context
  // but cannot be part of a candidate.
  if (core.empty() || word.text.ends_with(':')) return false;
  bool alnum = false;
  for (std::size_t i = 0; i < core.size(); ++i) {
    if (is_ascii_alnum(core[i])) {
      alnum = true;
    } else if (!is_separator(core[i]) && !(is_start && i == 0 && core[i] == '+')) {
      return false;
    }
  }
  return alnum;
}

// Tests the words s to last, both included, as one candidate. A break before the first word does
// no harm, while one between two words ends the run.
bool plain_valid(const std::vector<WordSpan>& words, std::size_t s, std::size_t last) {
  for (std::size_t w = s; w <= last; ++w) {
    if (w != s && (words[w].after_line_break || words[w].after_page_break)) return false;
    // Punctuation may close a candidate but not stand inside it: in "23456789, D" the two words
    // together are refused, while "23456789," alone remains a valid candidate.
    if (w != last && ends_with_any(words[w].text, ",.:;!?)")) return false;
    if (!word_fits(words[w], w == s)) return false;
  }
  return true;
}

// `lowered` holds the context's words for as long as the candidate is used.
IdCandidate plain_candidate(const std::vector<WordSpan>& words, std::size_t s, std::size_t last,
                            std::deque<std::string>& lowered) {
  IdCandidate c;
  for (std::size_t w = s; w <= last; ++w) {
    const std::string_view core = trim_punctuation_and_dots(words[w].text);
    std::size_t from = 0;
    // Goes one step past the last character so that the final piece is closed like the others. Two
    // separators in a row give an empty piece, which is skipped and makes no group.
    for (std::size_t i = 0; i <= core.size(); ++i) {
      if (i < core.size() && !is_separator(core[i])) continue;
      const std::string_view piece = core.substr(from, i - from);
      if (!piece.empty()) {
        std::uint64_t count = 0;
        for (char ch : piece) count += is_ascii_alnum(ch) ? 1 : 0;
        c.groups.push_back(count);
        c.compact += piece;
      }
      from = i + 1;
    }
  }
  // A candidate that opens a line has no context, because words on the line above do not describe
  // it.
  if (!words[s].after_line_break) {
    for (std::size_t w = s; w-- > 0 && c.context.size() < 4;) {
      const std::string_view core = trim_punctuation_and_dots(words[w].text);
      // The context holds views into these strings. A deque does not move its elements when it
      // grows at the end; a vector could, and would leave earlier views dangling. Words that are
      // nothing but punctuation are passed over and do not count towards the four.
      if (!core.empty()) c.context.push_back(lowered.emplace_back(to_lower_full(core)));
      // Tested after the word was added, so the word that opens the line is still part of the
      // context.
      if (words[w].after_line_break) break;
    }
  }
  return c;
}

// The reference the runner is measured against: it rebuilds each candidate and its context from
// scratch, which is slow but leaves no remembered state that could be wrong.
std::vector<ScanHit> plain_run(const std::vector<WordSpan>& words, IdentifierCheck check) {
  std::vector<ScanHit> hits;
  std::size_t s = 0;
  while (s < words.size()) {
    std::size_t next = s + 1;
    // Seven words is the longest candidate, enough for a NIR written as "1 84 12 76 451 089 46".
    // The first length the check accepts wins, so a longer identifier is preferred to a shorter
    // one inside it.
    for (std::size_t n = 7; n >= 1; --n) {
      const std::size_t last = s + n - 1;
      // Goes on to the next shorter length instead of giving up, as a break or comma further right
      // may spoil only the longer ones.
      if (last >= words.size() || !plain_valid(words, s, last)) continue;
      std::deque<std::string> lowered;
      const std::optional<CheckHit> found = check(plain_candidate(words, s, last, lowered));
      if (!found) continue;
      const std::string_view first_core = trim_punctuation_and_dots(words[s].text);
      const std::string_view last_core = trim_punctuation_and_dots(words[last].text);
      // The trimmed core is a view into the word, so the distance between the two pointers is the
      // number of bytes trimmed in front. For "(23.456.789-D)" at position 0 the hit runs from 1
      // to 13, without the brackets.
      const std::uint64_t start = words[s].start + (first_core.data() - words[s].text.data());
      const std::uint64_t end =
          words[last].start + (last_core.data() - words[last].text.data()) + last_core.size();
      hits.push_back(detector_hit("xx:" + found->rule, found->description, start, end,
                                  found->state, Source::LanguagePack, found->kind));
      // Resumes after the accepted words, so hits never overlap. If no length is accepted, the
      // search moves on by a single word.
      next = last + 1;
      break;
    }
    s = next;
  }
  return hits;
}

// Shows the whole candidate in the hit, and says yes to about one in three.
std::optional<CheckHit> echo(const IdCandidate& c) {
  std::string shown = c.compact + " |";
  for (std::uint64_t g : c.groups) shown += " " + std::to_string(g);
  shown += " |";
  for (std::string_view word : c.context) shown += " " + std::string(word);
  // The verdict depends on nothing but the candidate's content, so both sides get the same answer
  // for the same candidate, and any difference in groups or context changes the text or the
  // verdict.
  if (std::hash<std::string>{}(shown) % 3 != 0) return std::nullopt;
  return CheckHit{shown, "echo", MarkState::Suggested, Kind::Custom};
}

std::string random_text(std::mt19937& rng) {
  // Many pieces are parts of valid identifiers, such as 28, 12345678 and 40, so random neighbours
  // sometimes form a real one. Words like "Über" and "É1" hold bytes outside ASCII; they cannot
  // join a candidate but do test the lower-casing of context.
  static const std::vector<std::string> kPieces = {
      "23456789D", "X1234567L", "Q2826000H", "A58818501", "ES23456789D", "28", "12345678", "40",
      "+34",       "612",       "345",       "678",       "1",           "84", "12",       "76",
      "451",       "089",       "46",        "2A",        "732",         "829", "320",     "00074",
      "FR",        "44",        "732829320", "01",        "23",          "45", "67",       "89",
      "+33",       "0123456789", "NUSS",     "Insee",     "SIRET",       "fiscal", "Über", "été",
      "É1",        "a",         "B-AB",      "+",         "-",           "/",  ".",        "2B",
  };
  // Repeated entries are weights: three of the eight choices add nothing in front, and below, four
  // of the ten gaps are a plain space. Without them candidates of several words would be rare.
  static const std::vector<std::string> kBefore = {"", "", "", "(", "\"", "\u00ab", "\u201e", "."};
  static const std::vector<std::string> kAfter = {"", "", "", "", ",", ".", ":", ";", ")", "!",
                                                  "?", "\u00bb", "\u201c", "/", "-", "..."};
  static const std::vector<std::string> kSpaces = {" ", " ", " ", " ", "  ", "\t", "\n", "\f",
                                                   "\r\n", "\u00a0"};
  const auto pick = [&](const std::vector<std::string>& list) {
    return list[std::uniform_int_distribution<std::size_t>(0, list.size() - 1)(rng)];
  };
  std::string text;
  const std::size_t count = std::uniform_int_distribution<std::size_t>(0, 40)(rng);
  for (std::size_t i = 0; i < count; ++i) {
    text += pick(kBefore) + pick(kPieces);
    // One piece in four is joined to another without a space, which tests separators inside a
    // word.
    if (rng() % 4 == 0) text += pick({"-", ".", "/"}) + pick(kPieces);
    text += pick(kAfter) + pick(kSpaces);
  }
  return text;
}

// Writes out each field the two sides must agree on, so one string comparison covers them all and
// a failure shows both lists in full.
std::string shown(const std::vector<ScanHit>& hits) {
  std::string out;
  for (const ScanHit& h : hits) {
    out += h.rule + " [" + std::to_string(h.start) + "," + std::to_string(h.end) + ") " +
           (h.state == MarkState::Protected ? "P " : "S ") + std::to_string(static_cast<int>(h.kind)) +
           " " + std::to_string(static_cast<int>(h.source)) + " " + h.explanation.str() + "\n";
  }
  return out;
}

TEST(IdentifierRunner, AgreesWithThePlainReadingOnRandomTexts) {
  struct Check {
    const char* name;
    IdentifierCheck check;
  };
  // Calls the single checks directly, not the pack detectors, because both sides need the same
  // check; the prefix "xx" is likewise given to both. The echo check accepts candidates no real
  // check would, and so compares far more of them.
  const std::vector<Check> checks = {
      {"echo", &echo},
      {"dni/nie", &check_dni_nie},
      {"cif", &check_cif},
      {"es vat", &check_es_vat},
      {"seguridad social", &check_seguridad_social},
      {"es phone", &check_es_phone},
      {"nir", &check_nir},
      {"siren/siret", &check_siren_siret},
      {"fr vat", &check_fr_vat},
      {"numero fiscal", &check_numero_fiscal},
      {"fr phone", &check_fr_phone},
  };
  std::mt19937 rng(20261214);
  std::size_t hits_seen = 0;
  for (int round = 0; round < 1000; ++round) {
    const std::string text = random_text(rng);
    const std::vector<WordSpan> words = split_words(text);
    for (const Check& c : checks) {
      std::vector<ScanHit> hits;
      run_identifier_check(words, "xx", c.check, hits);
      const std::vector<ScanHit> expected = plain_run(words, c.check);
      // Counts what the plain reading found, so the total measures the texts and not the runner.
      hits_seen += expected.size();
      ASSERT_EQ(shown(hits), shown(expected)) << c.name << " on \"" << text << "\"";
    }
  }
  EXPECT_GT(hits_seen, 1000u);  // the texts do reach the checks
}

}  // namespace
}  // namespace quillet
