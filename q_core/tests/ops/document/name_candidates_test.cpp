/*
 * Checks how words that look like people's names are gathered from a document's text and offered
 * with their counts, excerpts and a reason. Most tests build a Document, which opens a session and
 * writes text and page runs into its bench, and then compare what name_candidates returns. The
 * last table calls line_excerpt directly with byte offsets into a text of three lines.
 */
#include "ops/document/name_candidates.h"

#include "support/test_store.h"
#include "ops/document/open_documents.h"

#include <gtest/gtest.h>

#include <string>

namespace quillet {
namespace {

std::string repeated(std::string_view piece, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// Owns a store with one open document. Text and runs are written into the bench by hand, without
// an import, so a test decides exactly which runs exist.
struct Document {
  testing::TestStore t;
  std::uint32_t number = 0;

  explicit Document(std::string text, std::string pack = "de", std::vector<TextRun> runs = {}) {
    number = open_session(t.slot, std::nullopt, std::move(pack));
    t.step([&](Store& s) {
      Bench* bench = find_bench(s, number);
      bench->text = std::move(text);
      bench->runs = std::move(runs);
    });
  }
  std::vector<NameCandidate> candidates() {
    auto found = name_candidates(number, t.slot);
    // The error is read only when the check fails, because gtest evaluates the streamed message in
    // the failing branch alone. The empty list then lets the test go on to its own checks.
    EXPECT_TRUE(found.has_value()) << found.error().describe();
    return found.value_or(std::vector<NameCandidate>{});
  }
};

TEST(NameCandidates, SurnamesOfAListOfPeopleComeWithPlacesExcerptsAndReason) {
  // The lower-case "berg" on the third line counts as a second place of "Berg" although no comma
  // follows it there. Without any runs the page count is 1.
  Document d("Berg, Anna\nLund, Anna\nberg is on the list twice");
  const std::vector<NameCandidate> expected = {
      {"Berg", true, 2, 1, {"Berg, Anna", "berg is on the list twice"}, std::string(kBeforeCommaReason)},
      {"Lund", true, 1, 1, {"Lund, Anna"}, std::string(kBeforeCommaReason)},
  };
  EXPECT_EQ(d.candidates(), expected);
  // Compares the wording itself, since the list above uses the constant on both sides and would
  // pass with any text.
  EXPECT_EQ(kBeforeCommaReason,
            "it stands before a comma and a given name this build knows \u2014 the way a list of "
            "people is written");
}

TEST(NameCandidates, AWordAfterAKnownGivenNameIsOfferedWithTheOtherReason) {
  Document d("Anna Zelenka kam.");
  const auto found = d.candidates();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].word, "Zelenka");
  EXPECT_EQ(found[0].reason, kAfterGivenNameReason);
}

TEST(NameCandidates, EqualCountsComeInByteOrderOfTheWord) {
  // "Lund" leads with two places. The other two have one each, and "Berg" goes before "Östberg"
  // because its first byte 0x42 is lower than 0xC3.
  Document d("\xC3\x96stberg, Anna\nLund, Anna\nBerg, Anna\nLund, Anna");
  const auto found = d.candidates();
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].word, "Lund");
  EXPECT_EQ(found[1].word, "Berg");
  EXPECT_EQ(found[2].word, "\xC3\x96stberg");
}

TEST(NameCandidates, ExcerptsOfTheFirstThreePlacesAndPagesFromTheRuns) {
  // "Berg" stands at bytes 0, 11, 18, 25 and 32. The runs end at 25, so the first three places lie
  // in a run and the last two in none, yet all five count as places.
  const std::string text = "Berg, Anna\nBerg 2\nBerg 3\nBerg 4\nBerg 5";
  Document d(text, "de",
             {TextRun{0, 11, 1, 1}, TextRun{11, 18, 2, 1}, TextRun{18, 25, 2, 2}});
  const auto found = d.candidates();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].places, 5u);
  EXPECT_EQ(found[0].pages, 2u);  // the places outside every run count for nothing
  EXPECT_EQ(found[0].excerpts, (std::vector<std::string>{"Berg, Anna", "Berg 2", "Berg 3"}));
}

TEST(NameCandidates, NothingWithoutAPackOrAFind) {
  struct Case {
    const char* name;
    std::string text;
    std::string pack;
  };
  const Case cases[] = {
      {"pack code names no pack", "Berg, Anna", "xx"},
      {"pack finds nothing", "nothing to see here", "de"},
      {"empty pack code", "Berg, Anna", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Document d(c.text, c.pack);
    // A pack code that matches nothing gives an empty list and not an error; candidates() would
    // report an error as a failure.
    EXPECT_TRUE(d.candidates().empty());
  }
}

TEST(NameCandidates, NamesTheUserTaughtForTheProfileAreLeftOut) {
  Document d("Berg, Anna\nLund, Anna");
  d.t.create_vault();
  d.t.teach([](VaultModel& m) {
    // Taught in capitals on purpose: the name is matched without regard to case, so "Lund" in the
    // text is left out.
    m.user_names.push_back(UserName{.number = 1, .family = true, .name = "LUND"});
  });
  const auto found = d.candidates();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].word, "Berg");
}

TEST(NameCandidates, UnknownDocumentIsAnInvalidSession) {
  testing::TestStore t;
  auto found = name_candidates(77, t.slot);
  ASSERT_FALSE(found.has_value());
  EXPECT_TRUE(found.error().is<api_error::InvalidSession>());
}

TEST(LineExcerpt, WholeLinesUpTo160CharactersAndAWindowBeyond) {
  struct Case {
    const char* name;
    std::string line;
    std::string word;
    std::string expected;
  };
  const std::string e_acute = "\xC3\xA9";
  // The limit of 160 counts characters, but the window is cut in bytes, 70 on each side of the
  // word: a space and 69 letters. An ellipsis marks a side where something was cut. In the last
  // case 70 bytes back from "Berg" would split a two-byte letter, so the cut moves one byte
  // further out and keeps 35 letters, which are 70 bytes, and the space.
  const Case cases[] = {
      {"short line, trimmed", "  Anna Berg \r", "Berg", "Anna Berg"},
      {"exactly 160 characters", "Berg " + repeated("b", 155), "Berg", "Berg " + repeated("b", 155)},
      {"160 characters of two bytes each count as 160",
       repeated(e_acute, 155) + " Berg", "Berg", repeated(e_acute, 155) + " Berg"},
      {"161 characters, place at the line's start", "Berg " + repeated("b", 156), "Berg",
       "Berg " + repeated("b", 69) + "\u2026"},
      {"161 characters, place in the middle", repeated("a", 80) + " Berg " + repeated("b", 75),
       "Berg", "\u2026" + repeated("a", 69) + " Berg " + repeated("b", 69) + "\u2026"},
      {"161 characters, place near the end", repeated("a", 150) + " Berg " + repeated("b", 5),
       "Berg", "\u2026" + repeated("a", 69) + " Berg " + repeated("b", 5)},
      {"the cut steps back to a character boundary",
       repeated(e_acute, 80) + " Berg " + repeated("b", 75), "Berg",
       "\u2026" + repeated(e_acute, 35) + " Berg " + repeated("b", 69) + "\u2026"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The lines around it show that an excerpt ends at its own line breaks. Neither "before" nor
    // the filler letters contain "Berg", so find gives the place that is meant.
    const std::string text = "before\n" + c.line + "\nafter";
    const std::size_t start = text.find(c.word);
    EXPECT_EQ(line_excerpt(text, start, start + c.word.size()), c.expected);
  }
}

}  // namespace
}  // namespace quillet
