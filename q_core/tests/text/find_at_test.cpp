/*
 * Checks the case-insensitive word search that is handed its candidate starts against the one that
 * walks the whole text. Offered each character boundary, the two must return the same spans;
 * offered fewer, the search must report matches at those starts alone.
 */
#include "text/utf8.h"
#include "text/word_search.h"

#include <gtest/gtest.h>

#include <vector>

namespace quillet {
namespace {

std::vector<std::size_t> every_boundary(std::string_view text) {
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < text.size(); i += decode_at(text, i).length) out.push_back(i);
  return out;
}

TEST(FindIgnoringCaseAt, EqualsTheFullWalkWhenEveryStartIsOffered) {
  struct Case {
    const char* name;
    std::string_view text;
    std::string_view word;
  };
  // In "ab b b" the candidates at bytes 1 and 3 share the b at 3, and the first begins inside a
  // word. How the full walk treats the second is what the other search must repeat.
  const Case cases[] = {
      {"case and whole words", "ANNA anna Annas", "anna"},
      {"rejected match hides the next", "ab b b", "b b"},
      {"hyphenation at a line end", "Versi-\ncherung und Versi- cherung", "versicherung"},
      {"arabic proclitic", "\u0648\u0628\u0645\u062d\u0645\u062f", "\u0645\u062d\u0645\u062f"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(find_ignoring_case_at(c.text, c.word, every_boundary(c.text)), find_ignoring_case(c.text, c.word));
  }
}

TEST(FindIgnoringCaseAt, TriesOnlyTheGivenStarts) {
  const std::string_view text = "Anna and anna";
  // The match at byte 0 is left out because its start is not offered.
  const std::vector<std::size_t> only_second = {9};
  EXPECT_EQ(find_ignoring_case_at(text, "anna", only_second), (std::vector<ByteSpan>{{9, 13}}));
  // Offsets inside a character or past the end are passed over.
  const std::vector<std::size_t> odd_starts = {1, 3, 50};
  EXPECT_EQ(find_ignoring_case_at("\u00e9 \u00e9", "\u00e9", odd_starts), (std::vector<ByteSpan>{{3, 5}}));
}

}  // namespace
}  // namespace quillet
