/*
 * Runs scan_text over short texts and checks which places it reports, from known values, label
 * rules, salutations, delimited cells and written dates. Where the rule behind a hit matters, hits
 * are compared as pairs of rule and covered text; where only the place matters, covers looks for a
 * hit on exactly that part. The last test drops fixed expectations and checks on random texts that
 * hits are ordered, do not overlap, end on character boundaries and stay off tokens.
 */
#include "scanner/scan_driver.h"

#include "scan_test_support.h"
#include "scanner/hit_texts_support.h"
#include "tokens/token_text.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace quillet {
namespace {

using Found = testing::HitText;
using testing::known;
// Turns hits into pairs of rule and covered text, so the tables below need no offsets. The vectors
// are compared whole, so an extra hit or a changed order fails as well.
constexpr auto found = testing::hit_texts;

TEST(ScanText, KnownValuesAndFilters) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<KnownValue> values;
    std::vector<ScanException> exceptions;
    std::vector<Found> found;
  };
  // A value with two different holders gives a conflict hit at each place it occurs instead of
  // picking one holder, while the same holder given twice counts as one. In the token case "AB12"
  // stands both inside the token and after it: the inner one gives no hit, the outer one does, and
  // "Anna", which ends where the token begins, stays.
  const Case cases[] = {
      {"two holders conflict", "berg und berg",
       {known("Berg", "PERSON 1", Kind::Person), known("Berg", "COMPANY 2", Kind::Company)}, {},
       {{"vault:conflict", "berg"}, {"vault:conflict", "berg"}}},
      {"one holder twice", "Berg", {known("Berg", "PERSON 1", Kind::Person), known("Berg", "PERSON 1", Kind::Company)},
       {}, {{"vault:PERSON 1", "Berg"}}},
      {"manual single holder", "Berg", {known("Berg", "PERSON 1", Kind::Person, Policy::Manual)}, {}, {}},
      {"case ignored, whole words", "ANNA Annas", {known("Anna", "PERSON 1", Kind::Person)}, {},
       {{"vault:PERSON 1", "ANNA"}}},
      {"vault hit over two words stays whole", "Anna Berg", {known("Anna Berg", "PERSON 1", Kind::Person)}, {},
       {{"vault:PERSON 1", "Anna Berg"}}},
      {"exception drops its kind and exact spelling only", "Berg BERG",
       {known("Berg", "PERSON 1", Kind::Person)}, {testing::exception("Berg", Kind::Person)}, {{"vault:PERSON 1", "BERG"}}},
      {"exception of another kind", "Berg", {known("Berg", "COMPANY 1", Kind::Company)}, {testing::exception("Berg", Kind::Person)},
       {{"vault:COMPANY 1", "Berg"}}},
      {"hit on a token goes, one touching it stays", "Anna__Q_AB12_PERSON_1A2B__ AB12",
       {known("Anna", "PERSON 1", Kind::Person), known("AB12", "CUSTOM 1", Kind::Custom)}, {},
       {{"vault:PERSON 1", "Anna"}, {"vault:CUSTOM 1", "AB12"}}},
      {"empty text", "", {known("Anna", "PERSON 1", Kind::Person)}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // No language codes and no taught keywords are passed, so the expected hits come from the
    // known values alone.
    EXPECT_EQ(found(c.text, scan_text(c.text, {}, {}, c.values, c.exceptions, {})), c.found);
  }
}

TEST(ScanText, LabelRulesOfTheLanguagesAndTaughtOnes) {
  const std::vector<std::string> de = {"de"};
  const std::string text = "Telefon: 030 1234567\nAktenzeichen: AZ-17/2024";
  // The id 3 given here comes back in the rule name "you:u3" of the hit.
  const std::vector<LabelKeyword> taught = {taught_label_keyword(3, "Aktenzeichen", Kind::Contract)};
  const auto hits = scan_text(text, de, taught, {}, {}, {});
  // The German pack's own telephone detector stands first; the label rule and
  // the general rule's local form agree on the same place.
  ASSERT_EQ(found(text, hits), (std::vector<Found>{{"de:local-phone", "030 1234567"}, {"you:u3", "AZ-17/2024"}}));
  EXPECT_EQ(hits[0].state, MarkState::Protected);
  // The order of the agreeing rules is compared too, not just which ones are there.
  EXPECT_EQ(hits[0].agreeing_rules, (std::vector<std::string>{"de:de-01", "phone-local"}));
  EXPECT_EQ(hits[1].source, Source::ByHand);
}

TEST(ScanText, PersonHitsSplitIntoWords) {
  const std::string text = "Sehr geehrter Herr Anna Berg, danke.";
  const std::vector<std::string> de = {"de"};
  const auto hits = scan_text(text, de, {}, {}, {}, {});
  ASSERT_EQ(found(text, hits), (std::vector<Found>{{"de:salutation", "Anna"}, {"de:salutation", "Berg"}}));
  // One salutation leads to both words, so the two hits must carry the same explanation. A known
  // value over two words is treated differently and stays one hit, as the "Anna Berg" case above
  // shows.
  EXPECT_EQ(hits[0].explanation, hits[1].explanation);
}

// A name right after a salutation stands even when the word is also a label.
TEST(ScanText, NameAfterASalutationStandsThoughItIsALabelWord) {
  struct Case {
    const char* name;
    std::vector<std::string> codes;
    std::string text;
    std::vector<Found> found;
  };
  // "Bank" appears in three cases so that only its surroundings differ: after "Herr" or "Dr." it
  // is reported as a name, while in "Bank Telefon" nothing is.
  const std::vector<Case> cases = {
      {"Ms Swift", {"en"}, "Dear Ms Swift, thank you.", {{"en:salutation", "Swift"}}},
      {"Herr Bank", {"de"}, "Sehr geehrter Herr Bank, danke.", {{"de:salutation", "Bank"}}},
      {"Frau Name", {"de"}, "Sehr geehrte Frau Name, danke.", {{"de:salutation", "Name"}}},
      {"after a title", {"de"}, "wie mit Dr. Bank besprochen", {{"de:title", "Bank"}}},
      {"a label word found otherwise still goes", {"de"}, "Bank Telefon", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(found(c.text, scan_text(c.text, c.codes, {}, {}, {}, {})), c.found);
  }
}

// Whether some hit covers exactly this part of the text.
bool covers(const std::string& text, const std::vector<ScanHit>& hits, std::string_view part) {
  // Compares the covered text and not the position, so a hit on another occurrence of the same
  // text counts too. A hit one character longer or shorter does not.
  return std::any_of(hits.begin(), hits.end(), [&](const ScanHit& h) {
    return std::string_view(text).substr(h.start, h.end - h.start) == part;
  });
}

// A document read from a .csv file: its separator parts words and cells, so
// the name, the identity number and the birth date of a row are found, and a
// header row labels its column. Read as plain text, the row is one word.
TEST(ScanText, DelimitedFileCells) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> codes;
    std::vector<std::string_view> covered;
  };
  // In the quoted cell the quote marks and the comma must not end up in the hits: "Ruiz, Ana" has
  // to give "Ruiz" and "Ana". A date such as "6 July 1967" must be covered by one hit although it
  // spans three words of its cell.
  const std::vector<Case> cases = {
      {"semicolons",
       "Nombre;DNI;Geburtsdatum\nGarc\u00eda Ruiz;12345678Z;1990-03-04\n",
       {"es", "de"},
       {"Garc\u00eda", "Ruiz", "12345678Z", "1990-03-04"}},
      {"commas and a quoted cell",
       "Name,DNI,Date of birth\n\"Ruiz, Ana\",12345678Z,04/03/1990\n",
       {"de", "en", "es"},
       {"Ruiz", "Ana", "12345678Z", "04/03/1990"}},
      {"headers in machine form",
       "customer_id,first_name,last_name,date_of_birth\n1001,Anna,Berg,1990-03-04\n1002,Eva,Lind,6 July 1967\n",
       {"en"},
       {"1990-03-04", "6 July 1967"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The separator is worked out from the text itself, so a case also fails if its separator is
    // not recognised, since the scan would then run like the plain one.
    const FieldSeparator separator = field_separator_of(c.text);
    const auto cells = scan_text(c.text, c.codes, {}, {}, {}, {}, separator);
    const auto plain = scan_text(c.text, c.codes, {}, {}, {}, {});
    for (const std::string_view part : c.covered) {
      SCOPED_TRACE(part);
      EXPECT_TRUE(covers(c.text, cells, part));
    }
    // Without a separator the first case leaves "Ruiz;12345678Z;1990-03-04" as one word, so no hit
    // may cover the number on its own.
    EXPECT_FALSE(covers(c.text, plain, "12345678Z"));
  }
}

// A date label takes a date written with the month's name of the scan's
// languages, or of English.
TEST(ScanText, WrittenDatesInTheScansLanguages) {
  // Handed to every case, so that the Spanish line has a date label whatever its pack brings
  // along.
  const std::vector<LabelKeyword> taught = {taught_label_keyword(4, "fecha de nacimiento", Kind::Birthdate)};
  struct Case {
    const char* name;
    std::vector<std::string> codes;
    std::string text;
    std::string_view date;
    bool covered;
  };
  // The first and last cases share the label "Geburtsdatum" and the code "de", so the month's name
  // decides: "März" is German and is taken, "mayo" is neither German nor English and is not.
  const std::vector<Case> cases = {
      {"German", {"de"}, "Geburtsdatum: 3. M\u00e4rz 1990", "3. M\u00e4rz 1990", true},
      {"Spanish", {"es"}, "Fecha de nacimiento: 12 de mayo de 1984", "12 de mayo de 1984", true},
      {"English in a German scan", {"de"}, "Geburtsdatum: 6 July 1967", "6 July 1967", true},
      {"Spanish in a German scan", {"de"}, "Geburtsdatum: 12 de mayo de 1984", "12 de mayo de 1984", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(covers(c.text, scan_text(c.text, c.codes, taught, {}, {}, {}), c.date), c.covered);
  }
}

TEST(ScanText, DelimitedFileOffsetsAreThoseOfTheText) {
  const std::string text = "Kunde;Kundennummer\nAnna Berg;4711\n";
  const std::vector<std::string> de = {"de"};
  const auto hits = scan_text(text, de, {}, {}, {}, {}, FieldSeparator::Semicolon);
  EXPECT_TRUE(covers(text, hits, "4711"));
  // No hit may run from one cell into the next, so none may contain the separator.
  for (const ScanHit& h : hits) EXPECT_EQ(std::string_view(text).substr(h.start, h.end - h.start).find(';'), std::string_view::npos);
}

TEST(ScanText, LanguagesAreReadInTheirPacks) {
  const std::string text = "\u0627\u0644\u0633\u064a\u062f \u0623\u062d\u0645\u062f";
  const std::vector<std::string> ar = {"ar"};
  // "nl" has no pack and "AR" differs from "ar" in case; neither may fall back to the Arabic
  // rules.
  const std::vector<std::string> none = {"nl", "AR"};
  EXPECT_FALSE(scan_text(text, ar, {}, {}, {}, {}).empty());
  EXPECT_TRUE(scan_text(text, none, {}, {}, {}, {}).empty());
}

// Random texts of words from two languages, numbers, addresses and tokens:
// whatever the detectors find, the result keeps the promises callers rely on.
TEST(ScanText, HitsAreOrderedDisjointOnBoundariesAndOffTokens) {
  // Chosen to strain the edges: multi-byte letters, a "ü" written as "u" plus a combining mark,
  // whole tokens, a lone quote that can leave a cell open, and a quoted cell with the separator
  // inside.
  const std::vector<std::string> pieces = {
      "Sehr geehrter Herr", "Frau", "Anna", "Berg", "M\u00fcller", "GmbH", "Mit freundlichen Gr\u00fc\u00dfen",
      "Dear Mr", "John", "Smith", "Ltd", "Yours sincerely", "Telefon:", "030 1234567", "+49 30 1234567",
      "DE89 3704 0044 0532 0130 00", "anna.berg@example.com", "4111 1111 1111 1111", "__Q_AB12_PERSON_1A2B__",
      "__Q_CD34_EMAIL_00FF__", "\u0627\u0644\u0633\u064a\u062f", "\u0623\u062d\u0645\u062f",
      "\u0660\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669", "Mu\u0308ller", ",", ".", "\n", "\n\n", "\t",
      "  ", "\f", ";", "\"", "\"Berg; Anna\""};
  // "AB12" is also part of one of the token pieces, so this value tempts the scan to report a
  // place inside a token.
  const std::vector<KnownValue> values = {known("Anna Berg", "PERSON 1", Kind::Person),
                                          known("M\u00fcller", "PERSON 2", Kind::Person),
                                          known("AB12", "CUSTOM 1", Kind::Custom),
                                          known("Smith", "COMPANY 1", Kind::Company, Policy::Suggest)};
  const std::vector<std::string> codes = {"de", "en", "ar"};
  // The seed is fixed and the standard defines the generator's output, so each run sees the same
  // 150 texts. Adding a piece or another rng() call changes them.
  std::mt19937 rng(5);
  for (int round = 0; round < 150; ++round) {
    std::string text;
    const int n = static_cast<int>(rng() % 60);
    for (int i = 0; i < n; ++i) {
      text += pieces[rng() % pieces.size()];
      // About one piece in three gets no space after it, so names, numbers and tokens also run
      // directly into each other.
      if (rng() % 3 != 0) text += ' ';
    }
    SCOPED_TRACE(text);
    const FieldSeparator separator = round % 2 == 0 ? FieldSeparator::None : FieldSeparator::Semicolon;
    const auto hits = scan_text(text, codes, {}, values, {}, {}, separator);
    const auto tokens = find_tokens(text);
    for (std::size_t i = 0; i < hits.size(); ++i) {
      const ScanHit& h = hits[i];
      // The range is checked before anything else uses it. An ASSERT leaves the test at the first
      // bad hit, with the generated text in the trace.
      ASSERT_LE(h.start, h.end);
      ASSERT_LE(h.end, text.size());
      ASSERT_TRUE(is_char_boundary(text, h.start) && is_char_boundary(text, h.end));
      if (i > 0) {
        // Checking neighbours is enough for the whole list, because each start is already known
        // not to pass its end. Hits may touch.
        ASSERT_LE(hits[i - 1].end, h.start);
      }
      // Ranges are half-open, so touching is allowed. In "Anna__Q_AB12_PERSON_1A2B__" the hit is 0
      // to 4 and the token 4 to 26; 4 < 4 is false, so they do not overlap.
      for (const auto& t : tokens) ASSERT_FALSE(h.start < t.end && t.start < h.end);
    }
  }
}

}  // namespace
}  // namespace quillet
