/*
 * Pins down what the scanner can tell from single words and short runs of them: where a word ends
 * without its punctuation, whether it looks like a number, a name or a surname, and how far a
 * title or a name reaches. Most tests walk a table of cases, with split_words cutting running text
 * and PackWordSets preparing the word lists of a language pack. Ends within a text are byte
 * offsets, while runs are given as word indexes.
 */
#include "scanner/word_tests.h"

#include "scanner/packs/de/german_pack.h"
#include "scanner/packs/en/english_pack.h"
#include "scanner/packs/fr/french_pack.h"
#include "scanner/packs/sv/swedish_pack.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

TEST(WordTests, LineAndPageBreaksBeforeWords) {
  // A form feed alone marks a page break and no line break; the form feed and newline before Karl
  // must set both flags.
  const auto words = split_words("Hallo\n\nAnna\fBerg\f\nKarl");
  ASSERT_EQ(words.size(), 4u);
  EXPECT_TRUE(words[1].after_line_break);
  EXPECT_FALSE(words[2].after_line_break);
  EXPECT_TRUE(words[2].after_page_break);
  EXPECT_TRUE(words[3].after_line_break);
  EXPECT_TRUE(words[3].after_page_break);
}

TEST(WordTests, Trims) {
  struct Case {
    const char* name;
    std::string_view word;
    std::string_view trimmed;
    // The second trim takes dots at the ends as well, so "(...)" shrinks to nothing here and to
    // "..." with the plain one. A closing single quote survives both, because it is the same
    // character as the apostrophe.
    std::string_view trimmed_with_dots;
  } cases[] = {
      {"abbreviation keeps its dot", "(Fr.),", "Fr.", "Fr"},
      {"guillemets", "\u00abAnna\u00bb", "Anna", "Anna"},
      {"typographic double quotes", "\u201cAnna\u201d,", "Anna", "Anna"},
      {"German quotes", "\u201eM\u00fcller\u201c", "M\u00fcller", "M\u00fcller"},
      {"single quotes, the apostrophe inside stays", "\u2018O\u2019Neil\u2019", "O\u2019Neil\u2019",
       "O\u2019Neil\u2019"},
      {"inner punctuation stays", "\"O'Neil-Berg\"?!", "O'Neil-Berg", "O'Neil-Berg"},
      {"only punctuation", "(...)", "...", ""},
      {"empty", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(trim_punctuation(c.word), c.trimmed);
    EXPECT_EQ(trim_punctuation_and_dots(c.word), c.trimmed_with_dots);
  }
}

TEST(WordTests, WordEnd) {
  struct Case {
    const char* name;
    std::string_view text;
    // The byte just past the word once closing punctuation is gone, while opening punctuation
    // still counts: in "(Anna)," the bracket is byte 0 and the name fills 1 to 4, so the end is 5.
    // A guillemet takes two bytes and a low German quote three, which gives 6 and 7.
    std::uint64_t end;
  } cases[] = {
      {"bracket and comma", "(Anna),", 5},
      {"guillemets: the opening one stays in the word", "\u00abAnna\u00bb", 6},
      {"no punctuation", "Anna", 4},
      {"closing typographic quote", "\u201eAnna\u201c.", 7},
      {"only punctuation", ".,)", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto words = split_words(c.text);
    // Punctuation without letters is still one word, and its end falls back to its start at 0.
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(word_end(words[0]), c.end);
  }
  // The end counts from the start of the whole text: Anna begins at byte 3 here, so the end is 7
  // and not 4.
  const auto shifted = split_words("zu Anna).");
  EXPECT_EQ(word_end(shifted[1]), 7u);
}

TEST(WordTests, LooksLikeNumber) {
  struct Case {
    std::string_view word;
    // It takes at least one ASCII digit and otherwise only separators such as brackets, plus,
    // hyphen, slash, dot and space. So "-.-" fails for want of a digit, "12ab" for its letters,
    // and Arabic-Indic digits do not count.
    bool number;
  } cases[] = {
      {"(030)", true}, {"+49-30", true}, {"12/3.", true}, {"12ab", false},
      {"-.-", false},  {"", false},      {"1 2", true},   {"\u0661\u0662", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(looks_like_number(c.word), c.number);
  }
}

TEST(WordTests, NameWords) {
  const PackWordSets de(german_pack());
  struct Case {
    std::string_view word;
    // A name begins with a capital, which need not be ASCII. A comma at the end does no harm, nor
    // does an apostrophe or hyphen inside, but the digits of "R2D2" rule it out.
    bool name;
  } cases[] = {
      {"Anna", true},
      {"Anna,", true},
      {"A.", false},              // one letter once the dot is gone
      {"O'Neil", true},
      {"O\u2019Neil", true},
      {"M\u00fcller-L\u00fcdenscheidt", true},
      {"R2D2", false},
      {"anna", false},
      {"Dr.", false},             // the titles hold "Dr"
      {"DR", false},              // titles compare ignoring ASCII case
      {"MBA", false},             // a degree
      {"Die", false},             // a capitalised non-name
      {"DIE", true},              // non-names compare exactly
      {"Herrn", false},           // a salutation
      {"\u00d6zt\u00fcrk", true},
      {"Mu\u0308ller", true},     // composed before the test
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(is_name_word(c.word, de), c.name);
  }
}

TEST(WordTests, ShapeNameWords) {
  const PackWordSets fr(french_pack());
  struct Case {
    std::string_view word;
    // A comma or dot after the word is forgiven, while an opening bracket or guillemet before it
    // is not.
    bool shape;
  } cases[] = {
      {"Jean", true},   {"Jean,", true},  {"Lo", true},     // short with a small letter
      {"JO", false},    {"SA", false},    {"SARL", false},  // capitals only / company form
      {"Le", false},    {"Objet:", false}, {"(Jean", false}, {"\u00abJean", false},
      {"Dupont.", true}, {"M.", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(is_shape_name_word(fr, c.word), c.shape);
  }
}

TEST(WordTests, WordInList) {
  const PackWordSets de(german_pack());
  // The word sheds the punctuation around it and is composed before the lookup, so the same entry
  // is found with a comma behind it or written with combining marks.
  EXPECT_TRUE(word_in_list(de.roles, "Gesch\u00e4ftsf\u00fchrerin,"));
  EXPECT_TRUE(word_in_list(de.roles, "(Inhaber):"));
  EXPECT_TRUE(word_in_list(de.roles, "Gescha\u0308ftsfu\u0308hrerin"));  // decomposed
  // The trailing dot goes before the comparison, so entries that end in one never match.
  EXPECT_FALSE(word_in_list(de.roles, "i.a."));
  // Entries match whole words only: the plural is another word, although a listed one is its
  // beginning.
  EXPECT_FALSE(word_in_list(de.roles, "Gesch\u00e4ftsf\u00fchrerinnen"));
}

TEST(WordTests, SurnameEndings) {
  const LanguagePack& en = english_pack();
  const LanguagePack& sv = swedish_pack();
  struct Case {
    const char* name;
    const LanguagePack& pack;
    std::string_view word;
    bool surname;
  } cases[] = {
      {"five letters ending in son", en, "Olson", true},
      {"three letters", en, "Son", false},
      {"a capitalised non-name", en, "Season", false},
      {"lower-case", en, "johnson", false},
      {"only the ending", sv, "Berg", false},
      {"swedish ending", sv, "Lindqvist,", true},
      {"ending written decomposed", sv, "Lindstro\u0308m", true},
      {"pack without endings", german_pack(), "Johnson", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One of the pack's endings must close a capitalised word with something left in front:
    // "Olson" is "Ol" and "son", but "Berg" is nothing except an ending. "Season" would fit by its
    // letters and is refused as a non-name. The German pack brings no endings, so there even
    // "Johnson" fails.
    EXPECT_EQ(has_surname_ending(c.word, PackWordSets(c.pack)), c.surname);
  }
}

TEST(WordTests, TitleRun) {
  const PackWordSets de(german_pack());
  const auto words = split_words("Dr. med. Anna Schmidt");
  const auto run = read_title_run(words, 0, de);
  ASSERT_TRUE(run);
  // next is the index of the first word after the titles, so a caller can go on reading at Anna.
  EXPECT_EQ(run->next, 2u);
  EXPECT_EQ(run->text, "Dr. med.");
  EXPECT_FALSE(read_title_run(words, 2, de));
  // A start beyond the four words gives no run, so a caller may ask without checking the index
  // first.
  EXPECT_FALSE(read_title_run(words, 9, de));
  const auto broken = split_words("Prof.\nDr. Anna");
  // A line break ends the run: "Dr." opens a new line, so only "Prof." is taken and next is 1.
  EXPECT_EQ(read_title_run(broken, 0, de)->next, 1u);
}

TEST(WordTests, NameRun) {
  const PackWordSets de(german_pack());
  struct Case {
    const char* name;
    std::string_view text;
    std::size_t start;
    // Lets the first word of the run follow a line break; without it, "Herr" and "Anna" on two
    // lines give no run.
    bool new_line;
    // Indexes of the first and last word, both included, or nothing when no name begins at start.
    // Three words are the limit unless the third is a particle with a name to follow: "Klaus von
    // der Heide" runs from 1 to 4, because stopping at 3 would leave "der" at the end.
    std::optional<std::pair<std::size_t, std::size_t>> run;
  } cases[] = {
      {"particles and a surname closed by a comma", "Herr von der M\u00fcller, und Anna", 1, false,
       std::pair<std::size_t, std::size_t>{1, 3}},
      {"at most three words", "Herr Anna Maria Luise Berg", 1, false,
       std::pair<std::size_t, std::size_t>{1, 3}},
      {"no end on a particle while a name follows", "Herr Klaus von der Heide und", 1, false,
       std::pair<std::size_t, std::size_t>{1, 4}},
      {"past the particle only to the next name", "Herr Anna von der Neuen Bank", 1, false,
       std::pair<std::size_t, std::size_t>{1, 4}},
      {"first word closes", "Herr Berg. Anna", 1, false, std::pair<std::size_t, std::size_t>{1, 1}},
      {"line break ends it", "Herr Anna\nBerg", 1, false, std::pair<std::size_t, std::size_t>{1, 1}},
      {"may begin on a new line", "Herr\nAnna Berg", 1, true, std::pair<std::size_t, std::size_t>{1, 2}},
      {"may not begin on a new line", "Herr\nAnna Berg", 1, false, std::nullopt},
      {"label word", "Herr Name: Berg", 1, false, std::nullopt},
      {"bracket", "Herr (Berg)", 1, false, std::nullopt},
      {"not a name", "Herr und Berg", 1, false, std::nullopt},
      {"stops before a colon word", "Herr Anna Tel:", 1, false, std::pair<std::size_t, std::size_t>{1, 1}},
      {"past the end", "Herr", 1, false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto words = split_words(c.text);
    const auto run = read_name_run(words, c.start, de, c.new_line);
    // This has to be an ASSERT: it leaves the test when only one side has a run, so c.run is never
    // read while empty below.
    ASSERT_EQ(run.has_value(), c.run.has_value());
    if (run) {
      EXPECT_EQ(run->first, c.run->first);
      EXPECT_EQ(run->last, c.run->second);
    }
  }
}

TEST(WordTests, UserNames) {
  const std::vector<ScanUserName> names = {{"Zelenka", ScanUserName::Part::Family},
                                           {"Anna", ScanUserName::Part::Given},
                                           {"J\u00fcrgen", ScanUserName::Part::Given}};
  EXPECT_TRUE(is_user_family_name(names, "ZELENKA"));
  // The part entered with a name decides which question it answers, so a family name is not found
  // as a given one.
  EXPECT_FALSE(is_user_given_name(names, "Zelenka"));
  EXPECT_TRUE(is_user_given_name(names, "anna"));
  EXPECT_FALSE(is_user_given_name(names, "Annas"));
  // Composing gives a capital letter outside ASCII, which does not fold to the small one in the
  // stored name. In the next line the small letter composes to exactly the stored bytes.
  EXPECT_FALSE(is_user_given_name(names, "JU\u0308RGEN"));  // only ASCII letters fold
  EXPECT_TRUE(is_user_given_name(names, "Ju\u0308rgen"));   // decomposed in the text
}

TEST(WordTests, NewPackHit) {
  const ScanHit hit = new_pack_hit(german_pack(), "plate", 3, 9, Kind::Vehicle, MarkState::Protected,
                                   "the shape of a German registration plate");
  // The rule is named by the pack's language and the name passed in, so rules of the same name in
  // two packs stay apart.
  EXPECT_EQ(hit.rule, "de:plate");
  EXPECT_EQ(hit.source, Source::LanguagePack);
  EXPECT_EQ(hit.kind, Kind::Vehicle);
  EXPECT_EQ(hit.start, 3u);
  EXPECT_EQ(hit.end, 9u);
  EXPECT_TRUE(hit.claimants.empty());
  EXPECT_TRUE(hit.agreeing_rules.empty());
}

}  // namespace
}  // namespace quillet
