/*
 * Holds the six built-in language packs to a table of expected facts and list lengths, and checks
 * a few entries by exact code points. Each pack's name bank then goes through name_library, which
 * must give names for the packs with a bank and empty sets for the shape-only ones. The last test
 * covers entry_lines on its own small texts. A pack list that gains or loses an entry needs its
 * number in kPacks changed with it.
 */
#include "scanner/language_pack.h"
#include "scanner/name_library.h"
#include "scanner/packs/ar/arabic_pack.h"
#include "scanner/packs/de/german_pack.h"
#include "scanner/packs/en/english_pack.h"
#include "scanner/packs/es/spanish_pack.h"
#include "scanner/packs/fr/french_pack.h"
#include "scanner/packs/sv/swedish_pack.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace quillet {
namespace {

struct PackCase {
  const char* name;
  // A function rather than a reference, so building the table calls no pack; each test fetches it
  // inside its loop.
  const LanguagePack& (*pack)();
  std::string_view locale, code, display_name, english_name;
  bool shape_only;
  // salutations .. surname_endings, in record order
  std::array<std::size_t, 13> sizes;
};

// Read the numbers through lists_of: German has 5 salutations, 1 greeting, 21 titles and so on to
// 0 surname endings.
const PackCase kPacks[] = {
    {"German", german_pack, "de-DE", "de", "Deutsch", "German", false,
     {5, 1, 21, 8, 10, 5, 35, 5, 9, 0, 11, 2, 0}},
    {"Swedish", swedish_pack, "sv-SE", "sv", "Svenska", "Swedish", false,
     {5, 1, 9, 0, 5, 6, 21, 4, 12, 1, 7, 2, 8}},
    {"English", english_pack, "en-GB", "en", "English", "English", false,
     {9, 2, 11, 0, 16, 25, 41, 5, 17, 1, 14, 2, 1}},
    {"Arabic", arabic_pack, "ar-SA", "ar", "\u0627\u0644\u0639\u0631\u0628\u064a\u0629 (AR)", "Arabic",
     false, {5, 0, 19, 0, 0, 42, 6, 0, 0, 0, 6, 3, 0}},
    {"French", french_pack, "fr-FR", "fr", "Fran\u00e7ais (FR)", "French", true,
     {0, 0, 13, 0, 0, 16, 98, 0, 0, 0, 7, 0, 0}},
    {"Spanish", spanish_pack, "es-ES", "es", "Espa\u00f1ol (ES)", "Spanish", true,
     {0, 0, 17, 0, 0, 16, 100, 0, 0, 0, 8, 0, 0}},
};

// The order must stay that of PackCase::sizes, since list and size are paired by index alone.
std::array<PackWords, 13> lists_of(const LanguagePack& p) {
  return {p.salutations,    p.greetings,     p.titles, p.title_continuations, p.degrees,
          p.function_words, p.non_name_words, p.closing_words, p.roles, p.copulas,
          p.company_forms,  p.company_connectors, p.surname_endings};
}

TEST(LanguagePack, EachPackHasItsFactsAndLists) {
  for (const PackCase& c : kPacks) {
    SCOPED_TRACE(c.name);
    const LanguagePack& pack = c.pack();
    EXPECT_EQ(pack.locale, c.locale);
    EXPECT_EQ(pack.code, c.code);
    EXPECT_EQ(pack.display_name, c.display_name);
    EXPECT_EQ(pack.english_name, c.english_name);
    EXPECT_EQ(pack.version, "1");
    EXPECT_EQ(pack.shape_only, c.shape_only);
    // A pack has a bank exactly when it is not shape-only.
    EXPECT_EQ(pack.name_bank.empty(), c.shape_only);
    EXPECT_FALSE(pack.attribution.empty());
    EXPECT_EQ(pack.attribution.find('\n'), std::string_view::npos);
    const auto lists = lists_of(pack);
    for (std::size_t i = 0; i < lists.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(lists[i].size(), c.sizes[i]);
      for (std::string_view entry : lists[i]) {
        EXPECT_FALSE(entry.empty());
        // Only the ends are checked, because an entry may hold inner spaces, as the last Arabic
        // title does.
        EXPECT_NE(entry.front(), ' ');
        EXPECT_NE(entry.back(), ' ');
      }
    }
  }
}

// Looking at first, last and numbered positions makes a reordered list fail even when its length
// is unchanged.
TEST(LanguagePack, ListsKeepTheirOrderAndExactCodePoints) {
  const LanguagePack& de = german_pack();
  EXPECT_EQ(de.salutations.front(), "Herr");
  EXPECT_EQ(de.non_name_words.back(), "Herzlich");
  EXPECT_EQ(de.closing_words.front(), "gr\u00fc\u00dfen");

  const LanguagePack& ar = arabic_pack();
  // The one function word that ends in an Arabic question mark keeps it.
  EXPECT_EQ(ar.function_words[23], "\u0628\u0646\u061f");
  EXPECT_EQ(ar.titles.back(), "\u0627\u0644\u0623\u0633\u062a\u0627\u0630 \u0627\u0644\u062f\u0643\u062a\u0648\u0631");
  EXPECT_EQ(ar.function_words[31], "\u0625\u0646\u0651");
}

TEST(LanguagePack, PacksWithoutABankCarryTheirNotice) {
  EXPECT_EQ(french_pack().attribution,
            "No name list: names are offered by their shape only (paper 120); a French names vault "
            "is a later update");
  EXPECT_EQ(spanish_pack().attribution,
            "No name list: names are offered by their shape only (paper 120); a Spanish names "
            "vault is a later update");
}

TEST(LanguagePack, EveryShippedBankKnowsGivenAndFamilyNames) {
  for (const PackCase& c : kPacks) {
    SCOPED_TRACE(c.name);
    const LanguagePack& pack = c.pack();
    // name_library keeps the first bank it is given for a locale, so the real locale must come
    // with its real bank.
    const NameLibrary& library = name_library(pack.locale, pack.name_bank);
    if (pack.shape_only) {
      EXPECT_TRUE(library.given_names.empty());
      EXPECT_TRUE(library.family_names.empty());
      EXPECT_FALSE(is_known_given_name(library, "Jean"));
    } else {
      EXPECT_GT(library.given_names.size(), 0u);
      EXPECT_GT(library.family_names.size(), 0u);
    }
  }
}

// In "\n\nHerr\n\r\n" the last line is a lone carriage return; once that is dropped the line is
// empty and goes too.
TEST(EntryLines, SplitsOnLineFeedsDroppingOneCarriageReturnAndEmptyLines) {
  struct Case {
    const char* name;
    std::string_view text;
    std::vector<std::string_view> lines;
  } cases[] = {
      {"empty", "", {}},
      {"no final line feed", "Herr\nFrau", {"Herr", "Frau"}},
      {"CRLF", "Herr\r\nFrau\r\n", {"Herr", "Frau"}},
      {"empty lines", "\n\nHerr\n\r\n", {"Herr"}},
      {"inner space kept", "al ustadh dr\n", {"al ustadh dr"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(entry_lines(c.text), c.lines);
  }
}

}  // namespace
}  // namespace quillet
