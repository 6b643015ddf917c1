#include "scanner/packs/ar/arabic_detectors.h"

#include "scanner/hit_texts_support.h"
#include "scanner/packs/ar/arabic_fold.h"
#include "scanner/packs/ar/arabic_given_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillet {
namespace {

using Found = testing::HitText;

using Detector = void (*)(const std::vector<WordSpan>&, std::vector<ScanHit>&);

std::vector<Found> run(Detector detect, const std::string& text) {
  std::vector<ScanHit> hits;
  detect(split_words(text), hits);
  for (const auto& h : hits) EXPECT_EQ(h.source, Source::LanguagePack);
  return testing::hit_texts(text, hits);
}

TEST(ArabicFold, DropsMarksButNoLetters) {
  EXPECT_EQ(arabic_fold("\u0623\u064e\u062d\u0652\u0645\u064e\u062f"), "\u0623\u062d\u0645\u062f");  // harakat
  EXPECT_EQ(arabic_fold("\u0645\u062d\u0640\u0645\u062f"), "\u0645\u062d\u0645\u062f");              // tatweel
  EXPECT_EQ(arabic_fold("\u0623\u062d\u0645\u062f"), "\u0623\u062d\u0645\u062f");  // hamza letters stay
  EXPECT_EQ(trim_arabic_punctuation("(\u0623\u062d\u0645\u062f\u060c"), "\u0623\u062d\u0645\u062f");
}

TEST(ArabicGivenNames, FoldedGivenNamesOfTwoCharactersOrMore) {
  const auto names = build_arabic_given_names(
      "# comment\nname,type,gender\n\u0628,given\n\u0645\u064f\u062d\u064e\u0645\u0651\u064e\u062f,given\n"
      "\u0633\u0639\u064a\u062f,family\n\u0639\u0644\u064a,Given\n");
  EXPECT_EQ(names, (ArabicNameSet{"\u0645\u062d\u0645\u062f"}));
  EXPECT_TRUE(arabic_given_names().contains("\u0623\u062d\u0645\u062f"));
  EXPECT_EQ(&arabic_given_names(), &arabic_given_names());
}

TEST(ArabicNameWord, WhatCanBePartOfAName) {
  struct Case {
    const char* name;
    std::string word;
    bool is_name;
  };
  const Case cases[] = {
      {"plain name", "\u0623\u062d\u0645\u062f", true},
      {"with an Arabic comma", "\u0623\u062d\u0645\u062f\u060c", true},
      {"one letter", "\u0628", false},
      {"latin letters", "\u0623\u062d\u0645\u062fA", false},
      {"arabic-indic digit", "\u0623\u062d\u0645\u0663", false},
      {"function word", "\u0641\u064a", false},
      {"salutation", "\u0627\u0644\u0633\u064a\u062f", false},
      {"honorific", "\u0627\u0644\u0645\u062d\u062a\u0631\u0645", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(is_arabic_name_word(c.word), c.is_name);
  }
}

const std::string kSayyid = "\u0627\u0644\u0633\u064a\u062f";      // السيد
const std::string kAhmad = "\u0623\u062d\u0645\u062f";             // أحمد
const std::string kAli = "\u0639\u0644\u064a";                     // علي
const std::string kSaeed = "\u0633\u0639\u064a\u062f";             // سعيد
const std::string kKareem = "\u0627\u0644\u0643\u0631\u064a\u0645";  // الكريم
const std::string kHasan = "\u062d\u0633\u0646";                   // حسن
const std::string kOmar = "\u0639\u0645\u0631";                    // عمر
const std::string kYaamal = "\u064a\u0639\u0645\u0644";             // يعمل, works
const std::string kBin = "\u0628\u0646";                            // بن
const std::string kKhalid = "\u062e\u0627\u0644\u062f";             // خالد
const std::string kOtaibi = "\u0627\u0644\u0639\u062a\u064a\u0628\u064a";  // العتيبي

TEST(ArabicSalutationNames, EdgeCases) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<Found> found;
  };
  const std::string rule = "ar:salutation";
  const Case cases[] = {
      {"name after a salutation", kSayyid + " " + kAhmad + " " + kAli, {{rule, kAhmad + " " + kAli}}},
      {"salutation at a line end", kSayyid + "\n" + kAhmad, {}},
      {"honorific skipped", kSayyid + " " + kKareem + " " + kAhmad, {{rule, kAhmad}}},
      {"at most four words", kSayyid + " " + kAhmad + " " + kAli + " " + kSaeed + " " + kHasan + " " + kOmar,
       {{rule, kAhmad + " " + kAli + " " + kSaeed + " " + kHasan}}},
      {"arabic comma closes the name", kSayyid + " " + kAhmad + "\u060c " + kAli, {{rule, kAhmad}}},
      {"abbreviated title with its dot", "\u062f. " + kAhmad, {{rule, kAhmad}}},
      // After its first word a name goes on only with parts of names.
      {"an ordinary word ends the name", kSayyid + " " + kAhmad + " " + kYaamal, {{rule, kAhmad}}},
      {"an ordinary word after a known name", kSayyid + " " + kAhmad + " " + kAli + " " + kYaamal + " " + kHasan,
       {{rule, kAhmad + " " + kAli}}},
      {"a word of descent and the name after it", kSayyid + " " + kAhmad + " " + kBin + " " + kKhalid,
       {{rule, kAhmad + " " + kBin + " " + kKhalid}}},
      {"a family name by its form", kSayyid + " " + kAhmad + " " + kOtaibi + " " + kYaamal,
       {{rule, kAhmad + " " + kOtaibi}}},
      {"bare letter is no title", "\u062f " + kAhmad, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(run(arabic_salutation_names, c.text), c.found);
  }
}

TEST(ArabicLibraryNames, EdgeCases) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<Found> found;
  };
  const std::string rule = "ar:name-library";
  const std::string jameel = "\u062c\u0645\u064a\u0644";  // جميل
  const std::string shukr = "\u0627\u0644\u0634\u0643\u0631";  // الشكر
  const Case cases[] = {
      {"bank name with harakat", "\u0623\u064e\u062d\u0652\u0645\u064e\u062f", {{rule, "\u0623\u064e\u062d\u0652\u0645\u064e\u062f"}}},
      {"name inside a salutation hit is examined too", kSayyid + " " + kAhmad, {{rule, kAhmad}}},
      {"closing phrase is no name", jameel + " " + shukr, {}},
      {"same word before another word", jameel + " " + kAhmad, {{rule, jameel}, {rule, kAhmad}}},
      {"phrase across a line break", jameel + "\n" + shukr, {{rule, jameel}}},
      {"ends before the arabic comma", kAhmad + "\u060c", {{rule, kAhmad}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(run(arabic_library_names, c.text), c.found);
  }
}

TEST(ArabicDigitNumbers, EdgeCases) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<Found> found;
  };
  const std::string rule = "ar:digits-local";
  auto digits = [](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "\u0665";
    return s;
  };
  const Case cases[] = {
      {"ten digits", "\u0647\u0627\u062a\u0641 " + digits(10) + ".", {{rule, digits(10)}}},
      {"seven digits", digits(7), {}},
      {"sixteen digits", digits(16), {}},
      {"groups with hyphens over several words", digits(3) + " - " + digits(3) + "-" + digits(4),
       {{rule, digits(3) + " - " + digits(3) + "-" + digits(4)}}},
      {"extended digits count", "\u06f1\u06f2\u06f3\u06f4\u06f5\u06f6\u06f7\u06f8", {{rule, "\u06f1\u06f2\u06f3\u06f4\u06f5\u06f6\u06f7\u06f8"}}},
      {"next line is not part of the run", digits(5) + "\n" + digits(5), {}},
      {"mixed with latin digits starts no run", digits(5) + "12345 " + digits(5), {}},
      {"mixed with letters starts no run", "\u0628" + digits(9), {}},
      {"run ends at a word of other characters", digits(4) + " " + digits(4) + " \u0628 " + digits(4),
       {{rule, digits(4) + " " + digits(4)}}},
      // Punctuation alone is no part of a number: it does not glue two groups.
      {"a word of punctuation alone ends the run", digits(5) + " . " + digits(5), {}},
      {"trailing punctuation word stays outside", digits(10) + " \u060c", {{rule, digits(10)}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(run(arabic_digit_numbers, c.text), c.found);
  }
}

TEST(ArabicDetectors, TableOrderAndLabels) {
  const auto table = arabic_detectors();
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table[0].label, "names after a salutation");
  EXPECT_EQ(table[1].label, "names the owner's library knows");
  EXPECT_EQ(table[2].label, "numbers in Arabic-Indic digits");
}

}  // namespace
}  // namespace quillet
