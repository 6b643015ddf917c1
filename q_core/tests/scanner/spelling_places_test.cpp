/*
 * Holds a search prepared for many spellings at once against find_ignoring_case, which looks for
 * one spelling at a time. Each case builds one SpellingPlaces and asks it for its spellings both
 * by text and by index in the list. No positions are written down: the single search is the
 * reference, so a change to its rules moves the expected results with it.
 */
#include "scanner/spelling_places.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

TEST(SpellingPlaces, FindsWhatASearchOfEachSpellingAloneFinds) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> spellings;
  };
  const Case cases[] = {
      {"case and whole words", "Anna, ANNA, Annaberg, anna.", {"Anna", "anna", "nna"}},
      {"white space and hyphens stretch", "DE89 3704\n0044 and DE89-3704 0044", {"DE89 3704 0044", "DE89-3704 0044"}},
      {"a word split at a line end", "Hauptbahn-\nhof und Hauptbahnhof", {"Hauptbahnhof"}},
      {"one skeleton twice, and a spelling without one between", "Anna, a-nna and  b",
       {"Anna", " b", "a nna", "anna"}},
      {"many that begin alike", "+49 30 1000123, +49 30 1000124, +49 30 10001234",
       {"+49 30 1000123", "+49 30 1000124", "+49 30 10001234", "+49 30 100012"}},
      {"normal forms and full case mapping", "Jo\u0308rg J\u00D6RG \u0130stanbul", {"J\u00F6rg", "jo\u0308rg", "i\u0307stanbul"}},
      {"Arabic with a proclitic", "\u0648\u0645\u062D\u0645\u062F \u0645\u062D\u0645\u062F", {"\u0645\u062D\u0645\u062F"}},
      {"spellings beginning with space or a hyphen", "a -b  c", {" c", "-b"}},
      {"nothing to find", "", {"Anna"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SpellingPlaces places(c.text, c.spellings);
    for (std::size_t i = 0; i < c.spellings.size(); ++i) {
      const std::string& s = c.spellings[i];
      SCOPED_TRACE(s);
      EXPECT_EQ(places.find(s), find_ignoring_case(c.text, s));
      EXPECT_EQ(places.find(i, s), find_ignoring_case(c.text, s));
    }
    // A spelling outside the list must still get the single search's result, by text here and
    // below through an index one past the last entry, such as 3 for the first case.
    EXPECT_EQ(places.find("not given"), find_ignoring_case(c.text, "not given"));
    EXPECT_EQ(places.find(c.spellings.size(), "not given"), find_ignoring_case(c.text, "not given"));
  }
}

}  // namespace
}  // namespace quillet
