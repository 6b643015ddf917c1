/*
 * Runs the scanner's general rules over short texts and compares what they find. The edge cases go
 * through found_in, which scans the whole text, keeps the hits of one rule family and turns their
 * offsets back into text, so a case says nothing about other families. Further tests check the
 * remaining hit fields and the order of the hits, and call the helpers for addresses, card
 * checksums, digits and dates directly.
 */
#include "scanner/general_rules/general_rules.h"

#include "scanner/general_rules/email.h"
#include "scanner/general_rules/payment_card.h"
#include "scanner/general_rules/rule_text.h"

#include "scanner/hit_texts_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillet {
namespace {

using testing::HitText;
using Found = HitText;

// The hits whose rule starts with `family` ("" for all): each rule reads the
// text on its own, so a grouped IBAN also holds a local telephone shape, which
// the scan driver's merge settles.
std::vector<Found> found_in(const std::string& text, std::string_view family = "") {
  std::vector<ScanHit> hits = scan_general_rules(text);
  // Matching by prefix lets "phone-" keep both phone-intl and phone-local, while a full rule name
  // selects just that rule.
  std::erase_if(hits, [&](const ScanHit& hit) { return !hit.rule.starts_with(family); });
  return testing::hit_texts(text, hits);
}

TEST(GeneralRules, EdgeCases) {
  struct Case {
    const char* name;
    std::string_view family;  // the rule, or its prefix, whose hits are compared
    std::string text;
    // Compared in scan order; an empty list means that this family finds nothing, though another
    // rule may still match the text.
    std::vector<Found> expected;
  };
  // A candidate that is too long is shortened until its checksum agrees: in "DE89 3704 0044 0532
  // 0130 00 12" the 22 characters before " 12" pass. An ASCII letter directly before or after
  // rules a match out, but "ä" before it does not. Groups are joined by single spaces, so a double
  // space cuts the candidate short.
  const std::string_view iban = "iban";
  const std::string_view email = "email";
  // 12150385B124 reads as area 12, birth date 15 03 85, letter B, serial 12 and check digit 4. In
  // 12310485B127 the check digit 7 does come out, so that case fails on the date, 31 April, alone.
  // Single spaces are accepted just at the borders of these parts, after 2, 8 and 9 characters.
  const std::string_view svnr = "social-insurance number";
  // With a hyphen or plus sign a wrong check digit still gives a hit, so 19850709-9805 and
  // 19850709-9806 are both expected. The expected values use data() as a C string, which works
  // because this view covers a whole string literal; a view cut from a longer text would not end
  // in a null.
  const std::string_view national = "national identity number";
  // Among the first ten digits exactly one may occur twice, as the 6 does in 3657426180.
  // 11223456785 has a check digit that comes out but repeats both 1 and 2, so the digit pattern
  // alone refuses it.
  const std::string_view tax = "tax identification number";
  // Inside a run of digit groups the longest stretch that passes is taken: 4111 1111 1111 1111
  // passes with 16 digits and again with 003 added, so the 19-digit form is expected. Adding a
  // single 1 does not pass, and the hit stays at 16. The length must also suit the prefix: 4111
  // 1111 1111 116 passes the checksum, but its 15 digits do not fit a leading 4. After a hit the
  // search goes on, which yields three cards in a row.
  const std::string_view card = "payment-card";
  // A number needs 8 to 15 digits, the plus not counted: 030 1234 has 7 and fails, 030 12345 has 8
  // and passes. Unlike a card, a run that is too long is dropped whole, not shortened. The date
  // 01.02.2023 also has 8 digits and a leading zero, so it has to be refused by its form. A letter
  // directly before blocks the local form, but not the international one, which starts at its
  // plus.
  const std::string_view phone = "phone-";
  const std::vector<Case> cases = {
      {"iban grouped",
       iban,
       "IBAN DE89 3704 0044 0532 0130 00.",
       {{"iban", "DE89 3704 0044 0532 0130 00"}}},
      {"iban compact", iban, "DE89370400440532013000", {{"iban", "DE89370400440532013000"}}},
      {"iban lower case", iban, "de89 3704 0044 0532 0130 00", {}},
      {"iban letter before", iban, "XDE89370400440532013000", {}},
      {"iban longest candidate fails, shorter passes",
       iban,
       "DE89 3704 0044 0532 0130 00 12",
       {{"iban", "DE89 3704 0044 0532 0130 00"}}},
      {"iban two spaces end the groups", iban, "DE89 3704 0044 0532  0130 00", {}},
      {"iban letter right after", iban, "DE89370400440532013000X", {}},
      {"iban after non-ascii",
       iban,
       "\u00e4DE89370400440532013000",
       {{"iban", "DE89370400440532013000"}}},
      {"iban grouped also holds a local phone shape",
       phone,
       "DE89 3704 0044 0532 0130 00",
       {{"phone-local", "0044 0532 0130 00"}}},

      {"email before full stop",
       email,
       "Write to anna.berg@example.org.",
       {{"email", "anna.berg@example.org"}}},
      {"email domain without full stop", email, "anna@localhost", {}},
      {"email last label with digit", email, "anna@example.c0m", {}},
      {"email last label of one letter", email, "anna@example.c", {}},
      {"email nothing before the at", email, "see @example.org", {}},
      {"email local part beyond ASCII is taken whole", email, "an j\u00f6rg.m\u00fcller@example.de.",
       {{"email", "j\u00f6rg.m\u00fcller@example.de"}}},
      {"email local part only beyond ASCII", email, "\u00e5sa@example.se", {{"email", "\u00e5sa@example.se"}}},
      {"email beyond ASCII still needs a real domain", email, "j\u00f6rg@localhost", {}},
      {"email two at signs overlap",
       email,
       "a@b.de@c.org",
       {{"email", "a@b.de"}, {"email", "b.de@c.org"}}},

      {"svnr compact", svnr, "12150385B124", {{"social-insurance number", "12150385B124"}}},
      {"svnr spaces after 2, 8, 9",
       svnr,
       "RV 12 150385 B 124 ok",
       {{"social-insurance number", "12 150385 B 124"}}},
      {"svnr space in another place", svnr, "121 50385B124", {}},
      {"svnr double space", svnr, "12  150385B124", {}},
      {"svnr lower-case letter", svnr, "12150385b124", {}},
      {"svnr day 31 in April", svnr, "12310485B127", {}},
      {"svnr wrong check digit", svnr, "12150385B125", {}},

      {"national 1985 right check",
       national,
       "19850709-9805",
       {{national.data(), "19850709-9805"}}},
      {"national 1985 wrong check",
       national,
       "19850709-9806",
       {{national.data(), "19850709-9806"}}},
      {"national six digits", national, "850709-9806", {{national.data(), "850709-9806"}}},
      {"national plus sign", national, "850709+9805", {{national.data(), "850709+9805"}}},
      {"national space instead of hyphen", national, "19850709 9805", {}},
      // Twelve digits with no separator are read only when the check digit comes out.
      {"national twelve digits, check right", national, "198112289874", {{national.data(), "198112289874"}}},
      {"national twelve digits, check wrong", national, "198112289875", {}},
      {"national twelve digits inside a longer run", national, "1981122898745", {}},
      {"national eleven digits", national, "19811228987", {}},
      {"national year 1849", national, "18490709-9805", {}},
      {"national letter after", national, "850709-9805x", {}},

      {"tax id", tax, "Steuer-ID 36574261809", {{tax.data(), "36574261809"}}},
      {"tax id grouped 2-3-3-3", tax, "36 574 261 809", {{tax.data(), "36 574 261 809"}}},
      // Passes every other test: one digit twice, the check digit right.
      {"tax id starting with 0", tax, "06574261838", {}},
      {"tax id two digits twice", tax, "11223456785", {}},

      {"card", card, "4111 1111 1111 1111", {{"payment-card", "4111 1111 1111 1111"}}},
      {"card with hyphens", card, "5555-5555-5555-4444", {{"payment-card", "5555-5555-5555-4444"}}},
      {"card inside a longer run", card, "12345 4111 1111 1111 1111", {}},
      {"card wrong length for its prefix", card, "4111 1111 1111 116", {}},
      // A card whose own digits pass stands, whatever digits follow it.
      {"card followed by an expiry date",
       card,
       "Kreditkarte: 4111 1111 1111 1111 12/27",
       {{"payment-card", "4111 1111 1111 1111"}}},
      {"card followed by one more digit", card, "4111 1111 1111 1111 1", {{"payment-card", "4111 1111 1111 1111"}}},
      {"three cards in a row",
       card,
       "4111 1111 1111 1111 5555 5555 5555 4444 3782 822463 10005",
       {{"payment-card", "4111 1111 1111 1111"},
        {"payment-card", "5555 5555 5555 4444"},
        {"payment-card", "3782 822463 10005"}}},
      {"card then a run that is none", card, "4111 1111 1111 1111 1234 5678 9012 3456",
       {{"payment-card", "4111 1111 1111 1111"}}},
      {"card whose run ends in a letter", card, "4111 1111 1111 1111 12a", {{"payment-card", "4111 1111 1111 1111"}}},
      {"the longest card of the run wins",
       card,
       "4111 1111 1111 1111 003",
       {{"payment-card", "4111 1111 1111 1111 003"}}},
      {"card failing luhn", card, "4111 1111 1111 1112", {}},
      // The groups after an IBAN's first group hold no card, whether or not
      // the IBAN's check comes out.
      {"no card in a failing German IBAN", card, "Muster-IBAN DE11 2345 6789 0123 4560 55", {}},
      {"no card in a failing French IBAN", card, "IBAN d'exemple FR12 4111 2222 3333 4448 1234 567", {}},
      {"no card in a failing Spanish IBAN", card, "IBAN de ejemplo ES12 2345 6789 0123 4560 5555", {}},
      {"no card in a valid IBAN", card, "IBAN DE90 4111 2222 3333 4448 00", {}},
      {"card after a label and before its expiry date",
       card,
       "Kreditkarte: 4111 2222 3333 4448 12/27",
       {{"payment-card", "4111 2222 3333 4448"}}},
      {"card after a short label", card, "Karte: 4111 2222 3333 4448", {{"payment-card", "4111 2222 3333 4448"}}},
      {"card after a word that starts no IBAN", card, "Kunde AB123 4111 2222 3333 4448",
       {{"payment-card", "4111 2222 3333 4448"}}},
      {"card after an IBAN's first group with a letter before it",
       card,
       "XDE11 4111 2222 3333 4448",
       {{"payment-card", "4111 2222 3333 4448"}}},

      {"phone international", phone, "+49 30 1234567", {{"phone-intl", "+49 30 1234567"}}},
      {"phone local", phone, "030 1234567", {{"phone-local", "030 1234567"}}},
      {"phone date", phone, "01.02.2023", {}},
      {"phone three zeros", phone, "0001234567", {}},
      {"phone area code in brackets", phone, "+1 (555) 123-4567", {{"phone-intl", "+1 (555) 123-4567"}}},
      {"phone trunk zero in brackets", phone, "+49 (0)30 1234567", {{"phone-intl", "+49 (0)30 1234567"}}},
      {"phone bracket pair needs a digit after", phone, "+49 30 123456 (x)", {{"phone-intl", "+49 30 123456"}}},
      {"phone too few digits", phone, "030 1234", {}},
      {"phone eight digits with its zero", phone, "030 12345", {{"phone-local", "030 12345"}}},
      {"phone fifteen digits, the plus not counted",
       phone,
       "+49 30 1234567 8901",
       {{"phone-intl", "+49 30 1234567 8901"}}},
      {"phone sixteen digits", phone, "+49 30 1234567 89012", {}},
      {"phone seventeen digits", phone, "+49 30 1234567 890123", {}},
      {"phone letter before local", phone, "x030 1234567", {}},
      {"phone letter before international is fine",
       phone,
       "x+49 30 1234567",
       {{"phone-intl", "+49 30 1234567"}}},
      {"phone trailing separator left out",
       phone,
       "030/1234567-",
       {{"phone-local", "030/1234567"}}},

      {"empty", "", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(found_in(c.text, c.family), c.expected);
  }
}

// The text holds one value per expected row, in rule order, so hit i belongs to row i. The two
// national numbers differ in the last digit alone: 9806 changes the explanation, but neither kind
// nor state.
TEST(GeneralRules, HitFieldsAndExplanations) {
  const std::string text =
      "DE89370400440532013000; a@b.de; 12150385B124; 850709-9806; 850709-9805; 36574261809; "
      "4111111111111111; +49 30 1234567; 030 1234567";
  const std::vector<ScanHit> hits = scan_general_rules(text);
  struct Expected {
    const char* rule;
    Kind kind;
    MarkState state;
    const char* explanation;
  };
  const std::vector<Expected> expected = {
      {"iban", Kind::Iban, MarkState::Protected,
       "an IBAN: the country, the length and its own mod-97 checksum all agree"},
      {"email", Kind::Email, MarkState::Protected,
       "an e-mail address: a local part, an @, and a domain with a real ending"},
      {"social-insurance number", Kind::SocialInsuranceNo, MarkState::Protected,
       "a social-insurance number: an area number, a birth date, the first letter of a birth name "
       "and a check digit that comes out"},
      {"national identity number", Kind::TaxId, MarkState::Protected,
       "a national identity number: a real date and four digits. Its check digit does not come "
       "out, which changes nothing about hiding it"},
      {"national identity number", Kind::TaxId, MarkState::Protected,
       "a national identity number: a real date, four digits, and the published check digit "
       "comes out"},
      {"tax identification number", Kind::TaxId, MarkState::Protected,
       "an eleven-digit tax identification number: its check digit comes out and its digits have "
       "the shape the office gives them"},
      {"payment-card", Kind::Account, MarkState::Protected,
       "a payment card number: thirteen to nineteen digits that pass the card checksum"},
      {"phone-intl", Kind::Phone, MarkState::Protected,
       "a telephone number in international form (+\xE2\x80\xA6), which nothing else looks like"},
      {"phone-local", Kind::Phone, MarkState::Suggested,
       "a number in local telephone form \xE2\x80\x94 but an order or invoice number can look the "
       "same, so your word decides"},
  };
  // Stops the test on a different count, since the loop indexes both lists together. It also shows
  // that no value is claimed by a second rule.
  ASSERT_EQ(hits.size(), expected.size());
  for (std::size_t i = 0; i < hits.size(); ++i) {
    SCOPED_TRACE(expected[i].rule);
    EXPECT_EQ(hits[i].rule, expected[i].rule);
    EXPECT_EQ(hits[i].kind, expected[i].kind);
    EXPECT_EQ(hits[i].state, expected[i].state);
    EXPECT_EQ(hits[i].explanation, expected[i].explanation);
    EXPECT_EQ(hits[i].source, Source::GeneralRule);
    // Both lists must leave this scan empty; each hit here comes from a single rule.
    EXPECT_TRUE(hits[i].claimants.empty());
    EXPECT_TRUE(hits[i].agreeing_rules.empty());
  }
}

// Hits come grouped by rule and sorted by position only within a rule. The telephone number at
// offset 0 therefore follows the IBAN at 12 and the address at 35, so callers must not take the
// list as sorted by offset.
TEST(GeneralRules, OrderIsByRuleThenText) {
  const std::string text = "030 1234567 DE89370400440532013000 a@b.de 030 7654321";
  std::vector<std::string> rules;
  std::vector<std::uint64_t> starts;
  for (const ScanHit& hit : scan_general_rules(text)) {
    rules.push_back(hit.rule);
    starts.push_back(hit.start);
  }
  EXPECT_EQ(rules, (std::vector<std::string>{"iban", "email", "phone-local", "phone-local"}));
  EXPECT_EQ(starts, (std::vector<std::uint64_t>{12, 35, 0, 42}));
}

// The whole string has to be an address, unlike in the scan, which looks for one inside a text: a
// space or a second @ makes it false. An underscore is accepted before the @ but not in the
// domain.
TEST(GeneralRules, EmailAddressTest) {
  struct Case {
    const char* text;
    bool expected;
  };
  const std::vector<Case> cases = {
      {"anna.berg+x@mail.example.org", true},
      {"a%b_c-d@x-y.de", true},
      {"@example.org", false},
      {"anna@", false},
      {"anna@example", false},
      {"anna@example.d", false},
      {"anna@example.d3", false},
      {"an na@example.org", false},
      {"anna@exa_mple.org", false},
      {"anna@b@example.org", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(is_email_address(c.text), c.expected);
  }
}

// Every second digit from the right is doubled, less 9 when above 9, and the sum must divide by
// 10: "18" gives 8 + 2 = 10. At least two digits are required, so "0" fails although its sum is 0.
// Spaces are not skipped, so grouped numbers must be stripped first, and card length is not tested
// here.
TEST(GeneralRules, CardChecksum) {
  struct Case {
    const char* text;
    bool expected;
  };
  const std::vector<Case> cases = {
      {"4111111111111111", true},
      {"4111111111111112", false},
      {"18", true},
      {"0", false},
      {"", false},
      {"4111 1111", false},
      {"00", true},
      {"79927398713", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(card_checksum_ok(c.text), c.expected);
  }
}

TEST(GeneralRules, TextOperations) {
  // The bounds are byte offsets with the end excluded: the text is 8 bytes long because the
  // superscript two takes two, and it is not counted as a digit.
  EXPECT_EQ(ascii_digits_of("a1-2 3\xC2\xB2", 0, 8), "123");
  EXPECT_EQ(ascii_digits_of("12345", 1, 3), "23");
  EXPECT_EQ(without_white_space("DE89 3704\t00\u00a044\u300005"),
            "DE8937040044"
            "05");
  // No year is passed, so 29 February has to be accepted.
  EXPECT_TRUE(is_day_of_month(29, 2));
  EXPECT_FALSE(is_day_of_month(30, 2));
  EXPECT_FALSE(is_day_of_month(31, 4));
  EXPECT_FALSE(is_day_of_month(1, 13));
  EXPECT_FALSE(is_day_of_month(0, 1));
}

}  // namespace
}  // namespace quillet
