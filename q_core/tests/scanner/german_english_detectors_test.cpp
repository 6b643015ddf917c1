/*
 * Runs the German and English language-pack detectors directly, without the rest of the scanner.
 * Each text is split into words, a detector reads the word list and appends its hits, and the
 * offsets of those hits are turned back into text for comparison. Detectors look at neighbouring
 * words, so many cases test how far they reach and where a line end, a punctuation mark or a
 * common word stops them. The last test fixes the content and order of the tables that list the
 * detectors.
 */
#include "scanner/packs/de/german_detectors.h"
#include "scanner/packs/en/english_detectors.h"

#include "scanner/hit_texts_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillet {
namespace {

using testing::HitText;
using Found = HitText;

std::vector<Found> found_by(PackDetectFn detect, const std::string& text) {
  std::vector<ScanHit> hits;
  // The word list is a temporary that is gone after this statement, so whatever is read from the
  // hits later must not depend on it.
  detect(split_words(text), hits);
  return testing::hit_texts(text, hits);
}

TEST(GermanEnglishDetectors, EdgeCases) {
  struct Case {
    const char* name;
    PackDetectFn detect;
    std::string text;
    // Order matters here: where two hits overlap, as in "030 0123" and "0123", the one that starts
    // first is listed first.
    std::vector<Found> expected;
  };
  // A naming word such as "Tel." must stand at most six words before the number. It makes up for a
  // weak shape: 0301234 has seven digits, one fewer than the general telephone rule accepts. A hit
  // takes four words at most, so "030 12 34 56 78" loses its 78, and a later group that starts
  // with 0 gives a hit of its own.
  const PackDetectFn phone = &local_telephone_numbers;
  // The form with spaces is easily mistaken for ordinary words in capitals, so a capitalised word
  // before it, as in "VERTRAG B AB 1234", rules it out, while "Kennzeichen:" does not. The digits
  // must be on the same line as the letters.
  const PackDetectFn plate = &vehicle_plates;
  // Postcode and town make the hit, and a street is added in front only when its word has a known
  // ending: "Am Markt 3" stays out. A capitalised word before the street joins it, except a common
  // one such as "Die". The street may be on the line above, but the town ends with its own line.
  const PackDetectFn street = &street_addresses;
  // The search walks back from the postcode to a house number. "London SW1A 2AA" has none, so the
  // postcode stands alone, and a word ending in a colon stops the walk.
  const PackDetectFn uk = &uk_addresses;
  const std::vector<Case> cases = {
      {"phone after Tel.",
       phone,
       "Sie erreichen uns unter Tel. 030 1234567",
       {{"de:local-phone", "030 1234567"}}},
      {"phone of four words at most",
       phone,
       "Telefon: 030 12 34 56 78",
       {{"de:local-phone", "030 12 34 56"}}},
      {"naming word opens the line", phone, "Anna Berg\nTel. 030 1234567", {}},
      {"no naming word", phone, "Ruf 0301234", {}},
      {"naming word seven words back", phone, "Fax a b c d e f 0301234", {}},
      {"naming word six words back",
       phone,
       "Fax a b c d e 0301234",
       {{"de:local-phone", "0301234"}}},
      {"later group starting with 0 overlaps",
       phone,
       "Tel. 030 0123",
       {{"de:local-phone", "030 0123"}, {"de:local-phone", "0123"}}},
      {"trailing punctuation left out",
       phone,
       "Durchwahl: 0301234.",
       {{"de:local-phone", "0301234"}}},

      {"plate", plate, "Kennzeichen B-AB 1234.", {{"de:plate", "B-AB 1234"}}},
      {"plate with umlaut", plate, "MÜ-X 12", {{"de:plate", "MÜ-X 12"}}},
      {"plate with three letters", plate, "B-ABC 1234", {}},
      {"plate in lower case", plate, "b-ab 1234", {}},
      {"plate with five digits", plate, "B-AB 12345", {}},
      {"plate digits on the next line", plate, "B-AB\n1234", {}},
      {"plate of an electric car", plate, "B-AB 1234E", {{"de:plate", "B-AB 1234E"}}},
      // Written with spaces, as on the plate itself.
      {"plate with spaces", plate, "Das Auto B AB 1234 parkt", {{"de:plate", "B AB 1234"}}},
      {"plate with spaces, electric", plate, "HH AB 1234E.", {{"de:plate", "HH AB 1234E"}}},
      {"plate with spaces after its label", plate, "Kennzeichen: M XY 999", {{"de:plate", "M XY 999"}}},
      {"plate with spaces, four district letters", plate, "ABCD AB 1234", {}},
      {"plate with spaces, three letters", plate, "B ABC 1234", {}},
      {"plate with spaces in lower case", plate, "b ab 1234", {}},
      {"plate with spaces over a line end", plate, "B AB\n1234", {}},
      {"a word in capitals before it makes a heading", plate, "VERTRAG B AB 1234", {}},

      {"street, number, postcode, town",
       street,
       "Hauptstraße 5, 10115 Berlin",
       {{"de:address", "Hauptstraße 5, 10115 Berlin"}}},
      {"not a street ending", street, "Am Markt 3 10115 Berlin", {{"de:address", "10115 Berlin"}}},
      {"capitalised word before the street",
       street,
       "Berliner Straße 5 10115 Berlin",
       {{"de:address", "Berliner Straße 5 10115 Berlin"}}},
      {"common capitalised word before the street",
       street,
       "Die Straße 5 10115 Berlin",
       {{"de:address", "Straße 5 10115 Berlin"}}},
      {"town in lower case", street, "10115 berlin", {}},
      {"house number with a letter",
       street,
       "Lindenstraße 14a, 10115 Berlin",
       {{"de:address", "Lindenstraße 14a, 10115 Berlin"}}},
      {"house number with its letter apart",
       street,
       "Hauptstr. 3 b, 10115 Berlin",
       {{"de:address", "Hauptstr. 3 b, 10115 Berlin"}}},
      {"town of two words",
       street,
       "Lindenstraße 14a, 79713 Bad Säckingen. Danke",
       {{"de:address", "Lindenstraße 14a, 79713 Bad Säckingen"}}},
      {"town ends at a comma", street, "10115 Berlin, Deutschland", {{"de:address", "10115 Berlin"}}},
      {"town ends at the line", street, "10115 Berlin\nTelefon", {{"de:address", "10115 Berlin"}}},
      {"town ends before a common capitalised word", street, "10115 Berlin Die", {{"de:address", "10115 Berlin"}}},
      {"address over two lines",
       street,
       "Hauptstraße 5\n10115 Berlin.",
       {{"de:address", "Hauptstraße 5\n10115 Berlin"}}},

      {"uk address with house number",
       uk,
       "10 Downing Street London SW1A 2AA",
       {{"en:address", "10 Downing Street London SW1A 2AA"}}},
      {"uk postcode with town only", uk, "London SW1A 2AA", {{"en:address", "SW1A 2AA"}}},
      {"uk walk stops before a label",
       uk,
       "Address: 10 Downing Street SW1A 2AA",
       {{"en:address", "10 Downing Street SW1A 2AA"}}},
      {"uk short outward code", uk, "M1 1AE.", {{"en:address", "M1 1AE"}}},
      {"uk not an outward code", uk, "ABC1 2AA", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(found_by(c.detect, c.text), c.expected);
  }
}

// A telephone number is Protected here because a naming word vouches for it, whereas the general
// rule only suggests a local one. Addresses stay Suggested.
TEST(GermanEnglishDetectors, HitFields) {
  struct Case {
    PackDetectFn detect;
    std::string text;
    Kind kind;
    MarkState state;
    const char* explanation;
  };
  const std::vector<Case> cases = {
      {&vehicle_plates, "B-AB 1234", Kind::Vehicle, MarkState::Protected,
       "the shape of a German registration plate"},
      {&local_telephone_numbers, "Tel. 0301234", Kind::Phone, MarkState::Protected,
       "a local telephone number, written after a word that names one"},
      {&street_addresses, "10115 Berlin", Kind::Address, MarkState::Suggested,
       "a postcode and a town, with a street before them \xE2\x80\x94 an address, if this one is a "
       "person's"},
      {&uk_addresses, "SW1A 2AA", Kind::Address, MarkState::Suggested,
       "a postcode at the end of a line, with a town and a street before it \xE2\x80\x94 an "
       "address, if this one is a person's"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<ScanHit> hits;
    c.detect(split_words(c.text), hits);
    // Ends the test when the count differs, as the lines below read hits[0].
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].kind, c.kind);
    EXPECT_EQ(hits[0].state, c.state);
    EXPECT_EQ(hits[0].source, Source::LanguagePack);
    EXPECT_EQ(hits[0].explanation, c.explanation);
  }
}

// The tables are checked by position, so adding or reordering a detector means changing this test
// as well. The size assertions guard the indexing that follows them.
TEST(GermanEnglishDetectors, DetectorTables) {
  const auto de = german_pack_detectors();
  ASSERT_EQ(de.size(), 3u);
  EXPECT_EQ(de[0].label, "vehicle plates");
  EXPECT_EQ(de[0].detect, &vehicle_plates);
  EXPECT_EQ(de[1].label, "local telephone numbers");
  EXPECT_EQ(de[2].label, "street addresses");
  const auto en = english_pack_detectors();
  ASSERT_EQ(en.size(), 1u);
  EXPECT_EQ(en[0].label, "uk addresses");
}

}  // namespace
}  // namespace quillet
