/*
 * Checks the word functions that work on byte offsets into UTF-8 text: finding a word whatever its
 * case, widening or narrowing a range to whole words, offering the word before an offset,
 * splitting into words and telling whether an offset lies inside one. Spans leave out their end
 * and refer to the text as passed in, not to a lowered form of it. The helpers turn spans back
 * into text so that the cases stay readable.
 */
#include "text/word_search.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

// Cuts from the original text, so a match shows its own case and line breaks rather than those of
// the word searched for.
std::vector<std::string> found_texts(std::string_view text, std::string_view word) {
  std::vector<std::string> out;
  for (const auto& s : find_ignoring_case(text, word)) out.emplace_back(text.substr(s.start, s.end - s.start));
  return out;
}

TEST(FindIgnoringCase, EdgeCases) {
  const std::string wa = "\xD9\x88";      // و
  const std::string ba = "\xD8\xA8";      // ب
  const std::string mim = "\xD9\x85";     // م
  const std::string fatha = "\xD9\x8E";   // U+064E
  const std::string word = "\xD8\xB3\xD8\xA7\xD8\xB1\xD8\xA9";  // سارة
  const std::string thai = "\xE0\xB8\xAA\xE0\xB8\xA1";          // สม
  struct Case {
    const char* name;
    std::string text;
    std::string word;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"sharp s does not match SS", "Straße STRASSE", "straße", {"Straße"}},
      {"case-insensitive, whole words", "ANNA anna Annas", "anna", {"ANNA", "anna"}},
      {"hyphen then line break", "Müller-\nLüdenscheidt", "müller-lüdenscheidt", {"Müller-\nLüdenscheidt"}},
      {"hyphenated at a line end", "Versi-\ncherung", "versicherung", {"Versi-\ncherung"}},
      {"hyphen without a line break", "Versi- cherung", "versicherung", {}},
      {"upper case after the break", "Versi-\nCherung", "versicherung", {}},
      {"white space runs", "Anna   Berg", "anna berg", {"Anna   Berg"}},
      {"Arabic with wa in front", wa + word, word, {word}},
      {"Arabic with wa and ba in front", wa + ba + word, word, {word}},
      {"Arabic with another letter in front", mim + word, word, {}},
      {"Arabic with a letter after", word + mim, word, {}},
      {"Arabic with a diacritic after", word + fatha + " x", word, {word}},
      {"Chinese inside a run", "\xE6\x88\x91\xE5\x90\x8D\xE5\xAD\x97\xE5\xBC\xA0\xE4\xB8\x89\xE5\xA5\xBD",
       "\xE5\xBC\xA0\xE4\xB8\x89", {"\xE5\xBC\xA0\xE4\xB8\x89"}},
      {"Thai inside a run", "\xE0\xB8\x81" + thai + "\xE0\xB8\x81", thai, {thai}},
      {"digit after rejects, walk resumes", "ab1 ab", "ab", {"ab"}},
      {"empty word", "anything", "", {}},
      {"dotted capital I lowers to two characters", "\xC4\xB0stanbul", "i\xCC\x87stanbul",
       {"\xC4\xB0stanbul"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(found_texts(c.text, c.word), c.expected);
  }
  // The "ab" at 0 is refused because of the digit at 2, so the one span left starts at 4.
  const auto spans = find_ignoring_case("ab1 ab", "ab");
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_EQ(spans[0], (ByteSpan{4, 6}));
}

std::string snapped(std::string_view text, std::size_t a, std::size_t b) {
  const auto s = snap_to_words(text, a, b);
  return std::string(text.substr(s.start, s.end - s.start));
}

TEST(SnapToWords, EdgeCases) {
  const std::string dr = "Dr. John-Paul O\xE2\x80\x99Neil, 12";
  // The literal is split before "e", which would otherwise be read as part of the hex escape.
  const std::string crlf = "Anna\r\nBerg Stra\xC3\x9F" "e 5";
  struct Case {
    const char* name;
    std::string text;
    std::size_t a, b;
    std::string expected;
  };
  // In the first case the range 5 to 20 starts and ends inside words and widens to 4 to 22, just
  // before the comma. In the second, 2 to 15 covers two bytes of "Anna" but nine of the next line,
  // so that line wins. In the tie, both lines have three bytes in the range.
  const Case cases[] = {
      {"widens over joiners, drops the comma", dr, 5, dr.find("Neil") + 2, "John-Paul O\xE2\x80\x99Neil"},
      {"narrows to the fullest line", crlf, 2, crlf.find("a\xC3\x9F") + 1, "Berg Stra\xC3\x9F" "e"},
      {"first line wins a tie", "Anna\nBerg", 1, 8, "Anna"},
      {"trims edge punctuation", "(Anna)", 0, 6, "Anna"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(snapped(c.text, c.a, c.b), c.expected);
  }
  // An empty range comes back as it is, even inside a word, and so does a reversed one; offsets
  // past the end are pulled back to the text's length, here 4.
  EXPECT_EQ(snap_to_words("Anna Berg", 3, 3), (ByteSpan{3, 3}));
  EXPECT_EQ(snap_to_words("Anna Berg", 6, 2), (ByteSpan{6, 2}));
  EXPECT_EQ(snap_to_words("Anna", 9, 12), (ByteSpan{4, 4}));
}

TEST(WordBefore, OffersTheCapitalisedWordBeforeOneSpace) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t offset;
    std::optional<std::string> expected;
  };
  // The offset is where the following word starts: in the first case "Berg" starts at 10, the
  // space is at 9 and "Anna" covers 5 to 9.
  const Case cases[] = {
      {"capitalised word", "Herr Anna Berg", 10, "Anna"},
      {"lower-case word", "herr anna Berg", 10, std::nullopt},
      {"no space before", "AnnaBerg", 4, std::nullopt},
      {"space is the first character", " Berg", 1, std::nullopt},
      {"single letter", "x A Berg", 4, std::nullopt},
      {"at the start", "Berg", 0, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = word_before(c.text, c.offset);
    if (!c.expected) {
      EXPECT_FALSE(r.has_value());
    } else {
      // Stops the test before an empty result is dereferenced.
      ASSERT_TRUE(r.has_value());
      EXPECT_EQ(c.text.substr(r->start, r->end - r->start), *c.expected);
    }
  }
}

TEST(WordSpans, TrimsPunctuationAndDropsPunctuationRuns) {
  const std::string text = "  \xC2\xAB" "Anna\xC2\xBB, (Berg)  ";
  std::vector<std::string> words;
  for (const auto& s : word_spans(text, 0, text.size())) words.push_back(text.substr(s.start, s.end - s.start));
  EXPECT_EQ(words, (std::vector<std::string>{"Anna", "Berg"}));
  EXPECT_TRUE(word_spans("-- ... !!", 0, 9).empty());
  EXPECT_TRUE(word_spans("Anna", 3, 1).empty());
  // A range that starts in the middle of a character gives no words at all, not even the whole
  // characters after it.
  EXPECT_TRUE(word_spans("\xC3\xA9t\xC3\xA9", 1, 5).empty());  // start inside é
}

TEST(InsideWordAt, JoinersNeedWordCharactersBeside) {
  struct Case {
    const char* text;
    std::size_t offset;
    bool expected;
  };
  // Offsets lie between bytes: in "John-Paul" 4 is before the hyphen and 5 after it, and both are
  // inside. Put a space after the hyphen and 5 no longer is; the two ends of a text are not inside
  // either.
  const Case cases[] = {
      {"John-Paul", 2, true}, {"John-Paul", 4, true},  {"John-Paul", 5, true},
      {"John- Paul", 5, false}, {"John Paul", 4, false}, {"John", 0, false}, {"John", 4, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " @" + std::to_string(c.offset));
    EXPECT_EQ(inside_word_at(c.text, c.offset), c.expected);
  }
}

}  // namespace
}  // namespace quillet
