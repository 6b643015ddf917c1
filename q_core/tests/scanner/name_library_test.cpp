/*
 * Follows a name bank from its CSV text to lookups. parse_name_bank turns the rows into two sets
 * of lower-cased, composed names, one of given and one of family names, and leaves out rows of
 * other tiers; name_bank_rows and bank_entry read the same text without looking at tiers.
 * is_known_given_name and is_known_surname fold the asked word the same way before they search.
 * name_library keeps one parsed bank per locale, so tests that use it need a locale of their own.
 */
#include "scanner/name_library.h"

#include "scanner/packs/de/german_pack.h"
#include "scanner/packs/en/english_pack.h"
#include "text/normalize.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <thread>
#include <vector>

namespace quillet {
namespace {

using Names = std::set<std::string, std::less<>>;

// In these cases a row is left out for its tier only when the last field reads as a number from 0
// to 255 other than 1. So 0, 255 and +2 drop the row, while 256, -1, an empty field or words such
// as "from the registers" count as no tier and keep it.
TEST(NameBank, ParsesRowsAsTheFormatSays) {
  struct Case {
    const char* name;
    std::string_view bank;
    Names given;
    Names family;
  } cases[] = {
      {"tier 1 loaded, tier 2 not", "Anna,given,f,1\nBerta,given,f,2\n", {"anna"}, {}},
      {"+1 and 01 read as 1", "Anna,given,+1\nBerg,family,01\n", {"anna"}, {"berg"}},
      {"256, -1, empty and words keep the row",
       "Anna,given,256\nBerta,given,-1\nCarla,given,\nDora,given,from the registers\n",
       {"anna", "berta", "carla", "dora"}, {}},
      {"other tiers are filtered, 0 too", "Anna,given,0\nBerta,given,255\nCarla,given,+2\n", {}, {}},
      {"type compared exactly", "Anna,Given\nBerta,nickname\nBerg,FAMILY\n", {}, {}},
      {"type trimmed", "Anna , given ,f\nBerg,\tfamily\n", {"anna"}, {"berg"}},
      {"same name in other case once", "Anna,given\nANNA,given\nanna,given\n", {"anna"}, {}},
      {"header anywhere", "name,type\nAnna,given\nname,type,tier\nBerg,family\n", {"anna"}, {"berg"}},
      {"CRLF", "# made by hand\r\nname,type\r\nAnna,given,1\r\nBerg,family,1\r\n", {"anna"}, {"berg"}},
      {"indented comment", "   # Zoe,given\n\t#Berg,family\nAnna,given\n", {"anna"}, {}},
      {"quoted notes with a comma stay text",
       "Lars,given,m,,,sv,,src,CC0,https://example.org,\"from, the list\"\n", {"lars"}, {}},
      {"row without comma", "Anna\n", {}, {}},
      {"empty name", " ,given\n", {}, {}},
      {"full lower-casing", "\u00c5SA,given\n\u00d6ZT\u00dcRK,family\n", {"\u00e5sa"}, {"\u00f6zt\u00fcrk"}},
      {"names composed", "Ju\u0308rgen,given\n", {"j\u00fcrgen"}, {}},
      {"no final line feed", "Anna,given", {"anna"}, {}},
      {"empty bank", "", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const NameLibrary library = parse_name_bank(c.bank);
    EXPECT_EQ(library.given_names, c.given);
    EXPECT_EQ(library.family_names, c.family);
  }
}

TEST(NameBank, RowsAndEntriesForReadersWithoutTiers) {
  // Comment, header and blank line go and the outer spaces are trimmed, but the tier 2 row stays,
  // and so does "Berg", which bank_entry then refuses for want of a comma.
  const std::vector<std::string_view> rows =
      name_bank_rows("# note\r\nname,type\r\n  Anna,given,2  \r\n\r\nBerg\n");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], "Anna,given,2");
  const auto entry = bank_entry(rows[0]);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->name, "Anna");
  EXPECT_EQ(entry->type, "given");
  EXPECT_FALSE(bank_entry(rows[1]));
}

// Cuts at every comma and knows nothing of quotes; empty fields are kept, so "a,,b" gives "a", ""
// and "b".
std::vector<std::string_view> fields_of(std::string_view row) {
  std::vector<std::string_view> fields;
  for (std::size_t comma = row.find(','); comma != std::string_view::npos; comma = row.find(',')) {
    fields.push_back(row.substr(0, comma));
    row.remove_prefix(comma + 1);
  }
  fields.push_back(row);
  return fields;
}

// Tier 1 is for common names. The German bank is a curated list with no
// counts, so all of it is common; the English given names are ranked by the
// births counted for them (the count column), its family names have no count.
TEST(NameBank, TierOneHoldsTheCommonNames) {
  const NameLibrary german = parse_name_bank(german_pack().name_bank);
  Names german_given;
  Names german_family;
  // Collects the names of all rows whatever their tier; equal sets then show that the tier filter
  // drops no German name.
  for (const std::string_view row : name_bank_rows(german_pack().name_bank)) {
    EXPECT_TRUE(row.ends_with(",1")) << row;
    const auto entry = bank_entry(row);
    ASSERT_TRUE(entry);
    (entry->type == "given" ? german_given : german_family).insert(nfc_lower(entry->name));
  }
  EXPECT_EQ(german.given_names, german_given);
  EXPECT_EQ(german.family_names, german_family);

  std::size_t english_rare = 0;
  for (const std::string_view row : name_bank_rows(english_pack().name_bank)) {
    const std::vector<std::string_view> fields = fields_of(row);
    // Stops before fields[12] is read from a shorter row.
    ASSERT_EQ(fields.size(), 13u) << row;
    // The type is tested first because family rows have no count and std::stoul throws on an empty
    // field. A given name counted 999 times belongs to tier 2, one counted 1000 times to tier 1.
    const bool common = fields[1] == "family" || std::stoul(std::string(fields[3])) >= 1000;
    EXPECT_EQ(fields[12], common ? "1" : "2") << row;
    english_rare += common ? 0 : 1;
  }
  EXPECT_GT(english_rare, 0u);
  const NameLibrary english = parse_name_bank(english_pack().name_bank);
  EXPECT_TRUE(is_known_given_name(english, "Aaliyah"));  // one locale lists it, and it is common
  EXPECT_TRUE(is_known_surname(english, "Abbott"));
  EXPECT_GT(english.given_names.size(), 3000u);
}

TEST(NameLibrary, LooksUpWordsLowerCased) {
  const NameLibrary library = parse_name_bank("Anna,given\n\u00d6berg,family\n");
  EXPECT_TRUE(is_known_given_name(library, "ANNA"));
  EXPECT_TRUE(is_known_given_name(library, "Anna"));
  EXPECT_FALSE(is_known_given_name(library, "Anna,"));  // callers trim
  EXPECT_FALSE(is_known_surname(library, "Anna"));
  EXPECT_TRUE(is_known_surname(library, "\u00d6BERG"));
  EXPECT_FALSE(is_known_given_name(library, "\u00d6berg"));
  EXPECT_TRUE(is_known_surname(library, "O\u0308berg"));  // decomposed in the text
}

TEST(NameLibrary, ParsesALocaleOnceAndKeepsIt) {
  const NameLibrary& first = name_library("test-kept", "Anna,given\n");
  // The second bank is ignored: the locale alone decides, and the first library comes back.
  const NameLibrary& again = name_library("test-kept", "Berta,given\n");
  EXPECT_EQ(&first, &again);
  EXPECT_TRUE(again.given_names.contains("anna"));
  EXPECT_FALSE(again.given_names.contains("berta"));
  const NameLibrary& other = name_library("test-other", "Berta,given\n");
  EXPECT_NE(&first, &other);
  EXPECT_TRUE(other.given_names.contains("berta"));
}

TEST(NameLibrary, ConcurrentFirstUseBuildsOneLibrary) {
  std::string bank;
  for (int i = 0; i < 2000; ++i) bank += "Name" + std::to_string(i) + ",given,1\n";
  // Each thread writes its own slot, so the array needs no lock; it is read only after the joins.
  std::array<const NameLibrary*, 8> seen{};
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < seen.size(); ++t) {
    // t is copied because the loop changes it while the thread may still be starting; bank
    // outlives the joins and can be shared by reference.
    threads.emplace_back([&, t] { seen[t] = &name_library("test-concurrent", bank); });
  }
  for (std::thread& thread : threads) thread.join();
  for (const NameLibrary* library : seen) EXPECT_EQ(library, seen[0]);
  EXPECT_EQ(seen[0]->given_names.size(), 2000u);
}

}  // namespace
}  // namespace quillet
