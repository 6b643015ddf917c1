#include "documents/pdf/pdf_cmap.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "documents/document_test_support.h"
#include "documents/reading_frame.h"

namespace quillet::pdf {
namespace {

using namespace std::chrono_literals;

CodeMap parse(std::string_view text) {
  ManualClock clock;
  ReadBudget budget(clock, 100);
  std::uint64_t spent = 0;
  auto map = parse_cmap(text, budget, spent);
  EXPECT_TRUE(map);
  return map ? *map : CodeMap{};
}

TEST(PdfCmap, SectionsMapCodesToText) {
  struct Case {
    const char* name;
    std::string_view text;
    CodeMap expected;
  };
  const Case cases[] = {
      {"bfchar", "1 beginbfchar <0041> <0041> endbfchar", {{0x41, "A"}}},
      {"bfchar unpaired surrogate, FFFD and private use passed over",
       "beginbfchar <01> <D800> <02> <FFFD> <03> <E000> <04> <0042> endbfchar", {{4, "B"}}},
      {"bfchar surrogate pair", "beginbfchar <05> <D83DDE00> endbfchar", {{5, "\U0001F600"}}},
      {"bfchar target of three digits is no target", "beginbfchar <01> <041> endbfchar", {}},
      {"bfchar stops at a non-hex token", "beginbfchar <01> <0041> [ <02> <0042> endbfchar", {{1, "A"}}},
      {"bfrange counting up", "beginbfrange <0020> <0022> <0041> endbfrange",
       {{0x20, "A"}, {0x21, "B"}, {0x22, "C"}}},
      {"bfrange with an array", "beginbfrange <0020> <0021> [<0058> <0059>] endbfrange",
       {{0x20, "X"}, {0x21, "Y"}}},
      {"bfrange array skips bad targets but still counts codes",
       "beginbfrange <10> <10> [<E000> <0059>] <20> <20> <005A> endbfrange",
       {{0x11, "Y"}, {0x20, "Z"}}},
      {"bfrange lo above hi maps nothing", "beginbfrange <0030> <0020> <0041> <01> <01> <0042> endbfrange",
       {{1, "B"}}},
      {"bfrange stops when the last unit passes FFFF", "beginbfrange <01> <05> <FFFF> endbfrange",
       {{1, "\xEF\xBF\xBF"}}},
      {"bfrange from FFFE", "beginbfrange <01> <05> <FFFE> endbfrange",
       {{1, "\xEF\xBF\xBE"}, {2, "\xEF\xBF\xBF"}}},
      {"later entry replaces", "beginbfchar <01> <0041> <01> <0042> endbfchar", {{1, "B"}}},
      {"bfrange after bfchar in the text is read after it",
       "beginbfrange <01> <01> <0043> endbfrange beginbfchar <01> <0041> endbfchar", {{1, "C"}}},
      {"multi-character target", "beginbfchar <01> <00660069> endbfchar", {{1, "fi"}}},
      {"unclosed section runs to the end", "beginbfchar <01> <0041>", {{1, "A"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(parse(c.text), c.expected);
  }
}

TEST(PdfCmap, HostileRangesAreBounded) {
  // One range may cover every 32-bit code; only 65 536 codes are tried.
  const CodeMap one = parse("beginbfrange <00000000> <FFFFFFFF> <0000> endbfrange");
  // Of the 65 536 units from 0: C0 controls but TAB, LF and CR, DEL and the C1
  // controls, surrogates, private use and U+FFFD are left out.
  EXPECT_EQ(one.size(), 65'536u - 29 - 33 - 2048 - 6400 - 1);
  // The map keeps its first 70 000 entries.
  std::string many = "beginbfchar";
  for (std::uint32_t code = 0; code < kMaxMapEntries + 10; ++code) {
    char entry[32];
    std::snprintf(entry, sizeof entry, " <%06X> <0041>", code);
    many += entry;
  }
  const CodeMap full = parse(many + " endbfchar");
  EXPECT_EQ(full.size(), kMaxMapEntries);
  EXPECT_TRUE(full.contains(kMaxMapEntries - 1));
  EXPECT_FALSE(full.contains(kMaxMapEntries));
}

TEST(PdfCmap, TimeIsCheckedInsideLongRanges) {
  std::string long_target;
  for (int i = 0; i < 70'000; ++i) long_target += "0041";
  // A range costs the same whatever its length; many of them over the same
  // codes keep the map small and the parse long.
  std::string many_ranges = "beginbfrange";
  for (int i = 0; i < 70'000; ++i) many_ranges += " <0000> <FFFF> <0041>";
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"many ranges", many_ranges + " endbfrange"},
      // Two codes, but each copies a target of 70 000 units.
      {"few codes with a long target", "beginbfrange <0000> <0001> <" + long_target + "> endbfrange"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ManualClock clock;
    ReadBudget budget(clock, 100);
    clock.advance(21s);
    std::uint64_t spent = 0;
    test::expect_refused(parse_cmap(c.text, budget, spent), refusal::TookTooLong{20000},
                         "reading this document passed 20000 ms");
  }
}

TEST(PdfCmap, WhatTheMapsOfOneReadBuildIsBounded) {
  // A single code costs its text and kMapEntryOverhead; the read's total may
  // reach kMapBytesPerRead and not pass it.
  const std::uint64_t entry = 1 + kMapEntryOverhead;
  ManualClock clock;
  ReadBudget budget(clock, 100);
  std::uint64_t spent = kMapBytesPerRead - 2 * entry;
  const auto fits = parse_cmap("beginbfchar <01> <0041> <02> <0042> endbfchar", budget, spent);
  ASSERT_TRUE(fits);
  EXPECT_EQ(fits->size(), 2u);
  EXPECT_EQ(spent, kMapBytesPerRead);
  spent = kMapBytesPerRead - 2 * entry;
  test::expect_refused(parse_cmap("beginbfchar <01> <0041> <02> <0042> <03> <0043> endbfchar", budget, spent),
                       refusal::TextTooLarge{128},
                       "the character maps of this PDF's fonts unpack to more than 128 MiB in all, "
                       "and no document needs that much");
}

TEST(PdfCmap, AMapIsChargedWhatItGrowsBy) {
  ManualClock clock;
  ReadBudget budget(clock, 100);
  struct Case {
    const char* name;
    std::string_view text;
    std::size_t codes;
    std::uint64_t cost;
  };
  const Case cases[] = {
      // A range is one segment however many codes it covers: an identity
      // map of every letter costs what one entry with a target of one unit does.
      {"a range", "beginbfrange <0041> <005A> <0041> endbfrange", 26, kMapEntryOverhead + 2},
      {"a code given twice", "beginbfchar <01> <0041> <01> <0042> endbfchar", 1, kMapEntryOverhead + 1},
      {"a range over codes mapped before",
       "beginbfchar <41> <0058> <42> <0059> endbfchar beginbfrange <41> <42> <0041> endbfrange", 2,
       2 * (kMapEntryOverhead + 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::uint64_t spent = 0;
    const auto map = parse_cmap(c.text, budget, spent);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->size(), c.codes);
    EXPECT_EQ(spent, c.cost);
  }
  // Forty identity maps of every 16-bit code stay far inside the budget.
  std::uint64_t spent = 0;
  for (int i = 0; i < 40; ++i) {
    ASSERT_TRUE(parse_cmap("beginbfrange <0000> <FFFF> <0000> endbfrange", budget, spent));
  }
  EXPECT_LT(spent, 40 * 8 * (kMapEntryOverhead + 2));
}

TEST(PdfCmap, Pieces) {
  EXPECT_EQ(hex_code("0041"), 0x41u);
  EXPECT_EQ(hex_code("FFFFFFFF"), 0xFFFFFFFFu);
  EXPECT_EQ(hex_code("100000000"), std::nullopt);
  EXPECT_EQ(hex_code(""), std::nullopt);
  EXPECT_EQ(utf16_from_hex("00410042"), (std::vector<std::uint16_t>{0x41, 0x42}));
  EXPECT_EQ(utf16_from_hex("041"), std::nullopt);
  EXPECT_EQ(text_from_utf16({0xDC00}), std::nullopt);
  EXPECT_TRUE(all_readable("Gr\u00fc\u00dfe\t\n"));
  EXPECT_FALSE(all_readable("a\x01"));
  EXPECT_FALSE(all_readable("\u0085"));
  EXPECT_FALSE(all_readable("\U000F0000"));
  EXPECT_EQ(sections_between("beginX 1 endX beginX 2", "beginX", "endX"),
            (std::vector<std::string_view>{" 1 ", " 2"}));
}

}  // namespace
}  // namespace quillet::pdf
