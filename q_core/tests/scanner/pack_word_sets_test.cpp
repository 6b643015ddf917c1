// The fast paths of the name tests against plain readings of their rules, on
// words made at random from pack entries, case changes, punctuation,
// decomposed and format characters and stray bytes.
#include "scanner/pack_word_sets.h"

#include "scanner/packs/ar/arabic_pack.h"
#include "scanner/packs/de/german_pack.h"
#include "scanner/packs/en/english_pack.h"
#include "scanner/packs/es/spanish_pack.h"
#include "scanner/packs/fr/french_pack.h"
#include "scanner/packs/sv/swedish_pack.h"
#include "scanner/person_names.h"
#include "scanner/word_tests.h"
#include "text/normalize.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace quillet {
namespace {

// The trim and first-word tests share these rounds among the six packs, about 667 words each; the
// lookup and name-word tests run them all for each pack, 24,000 words in a test.
constexpr int kRounds = 4000;

// The order matters to what is tested: a WordMaker draws from one running sequence, so moving a
// pack changes the words that a seed gives to each pack.
const std::vector<const LanguagePack*>& all_packs() {
  static const std::vector<const LanguagePack*> packs = {&german_pack(), &english_pack(), &swedish_pack(),
                                                         &french_pack(), &spanish_pack(), &arabic_pack()};
  return packs;
}

// Pieces a word is built from: the trimmed punctuation, dots and separators,
// letters that change under lower-casing or NFC, a soft hyphen (a format
// control), a digit and a byte that starts no UTF-8 sequence.
constexpr std::string_view kPieces[] = {
    "A",   "a",        "Z",        "z",        "\u00c9", "\u00e9",  "\u00dc", "u\u0308", "\u1e9e",
    "\u0130", "\u00df", "'",       "-",        "\u2019", ".",       ",",      ":",       ";",
    "!",   "?",        "(",        ")",        "\"",     "\u00ab",  "\u00bb", "\u201c",  "\u201d",
    "\u201e", "\u00ad", "1",       "[",        "\x80",   "\xc3",    " ",      "Dr.",     "med.",
};

class WordMaker {
public:
  explicit WordMaker(std::uint32_t seed) : rng_(seed) {}

  // Mostly a pack entry with its case changed and punctuation around it,
  // sometimes pieces alone.
  std::string word(const LanguagePack& pack) {
    std::string out;
    const std::vector<PackWords> lists = {pack.salutations,    pack.greetings,     pack.titles,
                                          pack.title_continuations, pack.degrees, pack.function_words,
                                          pack.non_name_words, pack.closing_words, pack.roles,
                                          pack.copulas,        pack.company_forms, pack.company_connectors};
    for (int n = pick(3); n > 0; --n) out += kPieces[pick(std::size(kPieces))];
    const PackWords list = lists[pick(lists.size())];
    // Some packs have empty lists, such as the French salutations. The emptiness test has to come
    // first, since pick(0) would take a remainder by zero; such a word is made of pieces alone.
    // Otherwise an entry is used three times in four.
    if (!list.empty() && pick(4) != 0) {
      std::string entry(list[pick(list.size())]);
      // Changes ASCII letters only, so the bytes of longer UTF-8 characters stay whole. The second
      // test sees the result of the first: an 'a' can become 'A' (97 - 32 = 65) and then 'a'
      // again, so a small letter ends up large about two times in nine, a large one small one time
      // in three.
      for (char& c : entry) {
        if (pick(3) == 0 && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        if (pick(3) == 0 && c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
      }
      out += entry;
    }
    for (int n = pick(3); n > 0; --n) out += kPieces[pick(std::size(kPieces))];
    return out;
  }

private:
  // n must be above zero. For a given seed the remainder of std::mt19937 is the same on every
  // platform, which a standard distribution does not promise, so a failing word comes back on the
  // next run.
  int pick(std::size_t n) { return static_cast<int>(rng_() % n); }
  std::mt19937 rng_;
};

// The trim as first written: every character decoded, whatever its byte.
std::string_view reference_trim(std::string_view word, std::u32string_view set) {
  auto in = [&](char32_t c) { return set.find(c) != std::u32string_view::npos; };
  std::size_t start = 0;
  // Front first, then back down to start: a word of punctuation alone ends with end equal to start
  // and gives an empty view.
  while (start < word.size()) {
    const DecodedChar c = decode_at(word, start);
    if (!in(c.cp)) break;
    start += c.length;
  }
  std::size_t end = word.size();
  while (end > start) {
    const std::size_t before = previous_boundary(word, end);
    if (!in(decode_at(word, before).cp)) break;
    end = before;
  }
  return word.substr(start, end - start);
}

// Letters, hyphen, apostrophe and right single quote pass; a code point from 0x80 to 0xA9 fails
// whatever is_alphabetic says of it.
bool is_name_letter(char32_t c) {
  return c == '-' || c == '\'' || c == U'\u2019' || (c < 0x80 && is_alphabetic(c)) ||
         (c >= 0xAA && is_alphabetic(c));
}

std::size_t reference_char_count(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); i += decode_at(text, i).length) ++n;
  return n;
}

// The name-word rule read plainly: normalise always, walk every list.
bool reference_is_name_word(std::string_view word, const LanguagePack& pack) {
  // Kept in a variable because form is a view into it.
  const std::string normalized = normalize_for_matching(trim_punctuation_and_dots(word));
  const std::string_view form = without_trailing_separators(normalized);
  // A single letter is no name word: "A." is trimmed to "A" and fails here.
  if (reference_char_count(form) < 2 || !starts_with_upper_case_letter(form)) return false;
  for (std::size_t i = 0; i < form.size();) {
    const DecodedChar c = decode_at(form, i);
    if (!is_name_letter(c.cp)) return false;
    i += c.length;
  }
  // Case counts for these two lists and not for the four below, where "HERR" is refused just as
  // "Herr" is.
  if (in_list_exactly(pack.non_name_words, form) || in_list_exactly(pack.degrees, form)) return false;
  for (PackWords list : {pack.salutations, pack.greetings, pack.titles, pack.title_continuations}) {
    if (in_list_ignoring_ascii_case(list, form)) return false;
  }
  return true;
}

TEST(PackWordSets, TrimsAgreeWithDecodingEveryCharacter) {
  constexpr std::u32string_view plain = U"!\"(),:;?\u00AB\u00BB\u201C\u201D\u201E\u201A\u2018\u2039\u203A";
  // The two trims differ by the full stop alone: "Dr." keeps it in the first and becomes "Dr" in
  // the second.
  const std::u32string with_dots = std::u32string(plain) + U".";
  WordMaker maker(11);
  for (int round = 0; round < kRounds; ++round) {
    const std::string word = maker.word(*all_packs()[round % all_packs().size()]);
    SCOPED_TRACE(word);
    EXPECT_EQ(trim_punctuation(word), reference_trim(word, plain));
    EXPECT_EQ(trim_punctuation_and_dots(word), reference_trim(word, with_dots));
  }
}

TEST(PackWordSets, LookupsAgreeWithWalkingTheLists) {
  WordMaker maker(23);
  for (const LanguagePack* pack : all_packs()) {
    SCOPED_TRACE(pack->code);
    // Built once per pack and kept for all rounds, since the cases hold references to its sets.
    const PackWordSets sets(*pack);
    struct Case {
      const char* name;
      const WordSet& set;
      PackWords list;
      // Chooses the plain reading for the comparison. contains() takes no such argument, so each
      // set must carry its own rule.
      WordSet::Match match;
    } cases[] = {
        {"salutations", sets.salutations, pack->salutations, WordSet::Match::IgnoringAsciiCase},
        {"greetings", sets.greetings, pack->greetings, WordSet::Match::IgnoringAsciiCase},
        {"titles", sets.titles, pack->titles, WordSet::Match::IgnoringAsciiCase},
        {"continuations", sets.title_continuations, pack->title_continuations,
         WordSet::Match::IgnoringAsciiCase},
        {"degrees", sets.degrees, pack->degrees, WordSet::Match::Exactly},
        {"non-names", sets.non_name_words, pack->non_name_words, WordSet::Match::Exactly},
        {"non-names, any case", sets.non_name_words_any_case, pack->non_name_words,
         WordSet::Match::IgnoringAsciiCase},
        {"function words", sets.function_words, pack->function_words, WordSet::Match::AfterLowerCasing},
        {"closing words", sets.closing_words, pack->closing_words, WordSet::Match::AfterLowerCasing},
        {"closing words, any case", sets.closing_words_any_case, pack->closing_words,
         WordSet::Match::IgnoringAsciiCase},
        {"roles", sets.roles, pack->roles, WordSet::Match::AfterLowerCasing},
        {"roles, any case", sets.roles_any_case, pack->roles, WordSet::Match::IgnoringAsciiCase},
        {"copulas", sets.copulas, pack->copulas, WordSet::Match::AfterLowerCasing},
        {"company forms", sets.company_forms, pack->company_forms, WordSet::Match::Exactly},
        {"connectors", sets.company_connectors, pack->company_connectors, WordSet::Match::Exactly},
    };
    for (int round = 0; round < kRounds; ++round) {
      const std::string raw = maker.word(*pack);
      // Odd rounds look up the trimmed word and even rounds the raw one, punctuation and all. The
      // view may point into raw, which has to outlive it.
      const std::string_view word = round % 2 ? trim_punctuation_and_dots(raw) : std::string_view(raw);
      SCOPED_TRACE(raw);
      for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool expected = false;
        switch (c.match) {
          case WordSet::Match::Exactly: expected = in_list_exactly(c.list, word); break;
          case WordSet::Match::IgnoringAsciiCase: expected = in_list_ignoring_ascii_case(c.list, word); break;
          // Only the word is lower-cased, not the entry; an entry with a capital letter can match
          // nothing under this rule.
          case WordSet::Match::AfterLowerCasing: expected = in_list_exactly(c.list, nfc_lower(word)); break;
        }
        EXPECT_EQ(c.set.contains(word), expected);
      }
    }
  }
}

TEST(PackWordSets, NameWordsAgreeWithThePlainRule) {
  WordMaker maker(37);
  for (const LanguagePack* pack : all_packs()) {
    SCOPED_TRACE(pack->code);
    const PackWordSets sets(*pack);
    for (int round = 0; round < kRounds; ++round) {
      const std::string word = maker.word(*pack);
      SCOPED_TRACE(word);
      EXPECT_EQ(is_name_word(word, sets), reference_is_name_word(word, *pack));
    }
  }
}

TEST(PackWordSets, MatchFormsOfFirstWordsAgreeWithThePlainRule) {
  WordMaker maker(41);
  std::string text;
  std::vector<std::string> expected;
  for (int round = 0; round < kRounds; ++round) {
    std::string word = maker.word(*all_packs()[round % all_packs().size()]);
    // A space inside a word, as in an entry of several words, would make split_words return more
    // spans than expected has entries.
    std::erase(word, ' ');
    if (word.empty()) continue;
    text += word;
    text += ' ';
    // Pushed even when trimming leaves nothing: "!" stands in the text as a word and is expected
    // to give an empty form.
    expected.push_back(to_lower_full(normalize_for_matching(trim_punctuation_and_dots(word))));
  }
  const std::vector<WordSpan> words = split_words(text);
  // From here on hit and expected form are paired by index, so the counts must agree first.
  ASSERT_EQ(words.size(), expected.size());
  std::vector<ScanHit> hits(words.size());
  for (std::size_t i = 0; i < words.size(); ++i) {
    hits[i].kind = Kind::Person;
    hits[i].start = words[i].start;
    hits[i].end = words[i].end();
  }
  EXPECT_EQ(first_words_of_person_hits(hits, words), expected);
}

}  // namespace
}  // namespace quillet
