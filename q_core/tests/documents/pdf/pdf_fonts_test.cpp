/*
 * Builds small tables of PDF objects by hand and checks how the fonts in a page's resources are
 * sorted by the way their codes can be read. The tests hand load_pdf_font a page dictionary, a
 * time budget and a ResourceCache, then look at the font groups that come back. The cache is the
 * state that outlives a call, so the later tests compare result pointers and the cache's own
 * counts to see what was reused.
 */
#include "documents/pdf/pdf_fonts.h"

#include <gtest/gtest.h>

#include "documents/pdf/pdf_test_support.h"
#include "documents/reading_frame.h"

namespace quillet::pdf {
namespace {

// Maps the two-byte code 0041 to U+0041. It holds a single entry, which the cost check in
// ASharedMapIsParsedOncePerRead counts on.
constexpr std::string_view kMapA = "beginbfchar <0041> <0041> endbfchar";
// The one target, U+E000, lies in Unicode's private use area and stands for no agreed character,
// so this map gives nothing readable.
constexpr std::string_view kMapUnreadable = "beginbfchar <0041> <E000> endbfchar";

// Holds font names alone, so that a failed case can be compared group by group. Simple fonts have
// no group here: a font that is simple shows up as four empty lists. The case tables fill the
// fields by position, so their order matters.
struct Groups {
  std::vector<std::string> mapped;
  std::vector<std::string> two_byte;
  std::vector<std::string> needs_map;
  std::vector<std::string> remapped;
  bool operator==(const Groups&) const = default;
};

Groups groups_of(const PageFonts& fonts) {
  Groups g;
  for (const auto& [name, map] : fonts.mapped) {
    g.mapped.push_back(name);
    // A two-byte font is listed under mapped as well, which is why the Type0 cases with a map
    // expect "F" in both of the first two lists.
    if (map.two_byte) g.two_byte.push_back(name);
  }
  g.needs_map.assign(fonts.needs_map.begin(), fonts.needs_map.end());
  g.remapped.assign(fonts.remapped.begin(), fonts.remapped.end());
  return g;
}

// A font with a usable map is mapped whatever its encoding says. Without one, Type0 fonts need a
// map, /Differences makes a font remapped, and the rest are simple.
TEST(PdfFonts, FontsAreSortedByHowTheirCodesRead) {
  PdfObjects objects;
  objects[40] = {"<</Type/Encoding/Differences[65/Adieresis]>>", std::nullopt};
  objects[50] = {"<<>>", std::string_view(kMapA)};
  objects[51] = {"<<>>", std::string_view(kMapUnreadable)};
  // The dictionary promises Flate data but the bytes are not zlib, so unpacking fails and the font
  // must be treated as if it had no map.
  objects[52] = {"<</Filter/FlateDecode>>", std::string_view("not zlib")};
  struct Case {
    const char* name;
    std::string font;
    Groups groups;
  };
  const Case cases[] = {
      {"TrueType with WinAnsi and no map is simple", "<</Subtype/TrueType/Encoding/WinAnsiEncoding>>", {}},
      {"Type0 Identity-H without a map", "<</Subtype/Type0/Encoding/Identity-H>>", {{}, {}, {"F"}, {}}},
      {"Type0 with a map", "<</Subtype/Type0/Encoding/Identity-H/ToUnicode 50 0 R>>", {{"F"}, {"F"}, {}, {}}},
      {"encoding object with /Differences and no map", "<</Subtype/Type1/Encoding 40 0 R>>", {{}, {}, {}, {"F"}}},
      {"inline /Differences with a usable map", "<</Encoding<</Differences[1/a]>>/ToUnicode 50 0 R>>",
       {{"F"}, {}, {}, {}}},
      {"a map of unreadable targets is no map", "<</Subtype/Type0/ToUnicode 51 0 R>>", {{}, {}, {"F"}, {}}},
      {"a damaged map stream is no map", "<</Subtype/Type0/ToUnicode 52 0 R>>", {{}, {}, {"F"}, {}}},
      {"a missing map object is no map", "<</Subtype/Type1/ToUnicode 99 0 R>>", {}},
      {"a CMap encoding object makes codes two bytes", "<</Subtype/Type0/Encoding 41 0 R/ToUnicode 50 0 R>>",
       {{"F"}, {"F"}, {}, {}}},
  };
  // Object 41 is named by the last case through its number, so it has to be in the table before
  // the loop runs.
  objects[41] = {"<</Type/CMap/CMapName/Custom>>", std::nullopt};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case puts its own font in object 60, while the encodings and maps around it stay the
    // same. The new cache below keeps results from one case out of the next.
    objects[60] = {c.font, std::nullopt};
    ManualClock clock;
    ReadBudget budget(clock, 1000);
    ResourceCache cache;
    auto fonts = load_pdf_font(objects, "<</Resources<</Font<</F 60 0 R>>>>>>", budget, cache);
    ASSERT_TRUE(fonts);
    EXPECT_EQ(groups_of(**fonts), c.groups);
  }
}

// The first page has no /Resources and must find them through /Parent. The second reaches its
// fonts over two references, 4 and then 5. Type0 fonts without a map all land in needs_map, so
// that one set shows which names were found.
TEST(PdfFonts, FontsComeFromInheritedOrReferencedResources) {
  PdfObjects objects;
  objects[2] = {"<</Type/Pages/Resources<</Font<</F1 60 0 R>>>>/Kids[3 0 R]>>", std::nullopt};
  objects[3] = {"<</Type/Page/Parent 2 0 R>>", std::nullopt};
  objects[4] = {"<</Font 5 0 R>>", std::nullopt};
  objects[5] = {"<</F2 60 0 R/F3 61 0 R>>", std::nullopt};
  objects[60] = {"<</Subtype/Type0>>", std::nullopt};
  objects[61] = {"<</Subtype/Type0>>", std::nullopt};
  ManualClock clock;
  ReadBudget budget(clock, 1000);
  ResourceCache cache;
  auto inherited = load_pdf_font(objects, objects[3].dictionary, budget, cache);
  ASSERT_TRUE(inherited);
  EXPECT_EQ((*inherited)->needs_map, (std::set<std::string>{"F1"}));
  // This call uses the same cache as the one before, so it also shows that F1 from the first page
  // does not leak into the second.
  auto referenced = load_pdf_font(objects, "<</Resources 4 0 R>>", budget, cache);
  ASSERT_TRUE(referenced);
  EXPECT_EQ((*referenced)->needs_map, (std::set<std::string>{"F2", "F3"}));
}

TEST(PdfFonts, PagesSharingStoredResourcesShareTheirFonts) {
  PdfObjects objects;
  objects[2] = {"<</Type/Pages/Resources<</Font<</F1 60 0 R>>>>/Kids[3 0 R 4 0 R]>>", std::nullopt};
  objects[3] = {"<</Type/Page/Parent 2 0 R>>", std::nullopt};
  objects[4] = {"<</Type/Page/Parent 2 0 R>>", std::nullopt};
  objects[5] = {"<</Type/Page/Resources<</Font 7 0 R>>>>", std::nullopt};
  objects[6] = {"<</Type/Page/Resources<</Font 7 0 R>>>>", std::nullopt};
  objects[7] = {"<</F1 60 0 R>>", std::nullopt};
  // Objects 8 and 9 have the same text, but each font dictionary is written inside its own page.
  // Equal text is not enough for sharing; the fonts must come from the same stored object.
  objects[8] = {"<</Type/Page/Resources<</Font<</F1 60 0 R>>>>>>", std::nullopt};
  objects[9] = {"<</Type/Page/Resources<</Font<</F1 60 0 R>>>>>>", std::nullopt};
  objects[60] = {"<</Subtype/Type1>>", std::nullopt};
  struct Case {
    const char* name;
    std::uint32_t first;
    std::uint32_t second;
    bool shared;
  };
  const Case cases[] = {
      {"inherited from one ancestor", 3, 4, true},
      {"one font dictionary named by both", 5, 6, true},
      {"alike but each page's own", 8, 9, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ManualClock clock;
    ReadBudget budget(clock, 1000);
    ResourceCache cache;
    // The object number goes along with the text, so the loader knows which stored object it is
    // reading. The plain text used at the end of this test has no such number.
    auto first = load_pdf_font(objects, DictionaryText(objects[c.first].dictionary, c.first), budget, cache);
    auto second = load_pdf_font(objects, DictionaryText(objects[c.second].dictionary, c.second), budget, cache);
    ASSERT_TRUE(first && second);
    // Compares addresses, not contents: shared means that both pages hold the very same PageFonts.
    EXPECT_EQ(first->get() == second->get(), c.shared);
    EXPECT_EQ(groups_of(**first), groups_of(**second));
    // Simple fonts are missing from Groups, so the comparison above would also pass if F1 had been
    // lost. This line rules that out.
    EXPECT_TRUE((*second)->simple.contains("F1"));
  }
  // A text the caller holds is never kept: another text may take its place.
  ManualClock clock;
  ReadBudget budget(clock, 1000);
  ResourceCache cache;
  ASSERT_TRUE(load_pdf_font(objects, "<</Resources<</Font<</F1 60 0 R>>>>>>", budget, cache));
  EXPECT_TRUE(cache.fonts.empty());
}

TEST(PdfFonts, ASharedMapIsParsedOncePerRead) {
  PdfObjects objects;
  objects[50] = {"<</Filter/FlateDecode>>", std::nullopt};
  const std::string packed = test::zlib_pack(kMapA);
  objects[50].stream = packed;
  std::string fonts_dict = "<<";
  // Fonts 100 to 399 all name map object 50, so 300 lookups must lead to one unpacking and one
  // parse.
  for (int i = 0; i < 300; ++i) {
    objects[100 + i] = {"<</Subtype/Type0/ToUnicode 50 0 R>>", std::nullopt};
    fonts_dict += "/F" + std::to_string(i) + " " + std::to_string(100 + i) + " 0 R";
  }
  objects[7] = {fonts_dict + ">>", std::nullopt};
  ManualClock clock;
  ReadBudget budget(clock, 1000);
  ResourceCache cache;
  auto fonts = load_pdf_font(objects, "<</Resources<</Font 7 0 R>>>>", budget, cache);
  ASSERT_TRUE(fonts);
  EXPECT_EQ((*fonts)->mapped.size(), 300u);
  EXPECT_EQ(cache.maps.size(), 1u);
  EXPECT_EQ(cache.spent, 1 + kMapEntryOverhead);  // built, and counted, once
  EXPECT_EQ((*fonts)->mapped.at("F0").to_unicode, (*fonts)->mapped.at("F299").to_unicode);
}

}  // namespace
}  // namespace quillet::pdf
