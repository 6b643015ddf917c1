/*
 * Pins down how a value is recognised by the label written before it or by the header of its table
 * column. Each case picks languages and taught labels, keywords_for joins them into one keyword
 * list, and found_in runs the label rules and reduces the hits to pairs of rule and matched text.
 * One overload reads plain text, the other splits words and cells at a field separator. Later
 * tests check the remaining hit fields, and then the word and shape tests directly. The order of
 * expected hits matters, since whole vectors are compared.
 */
#include "scanner/rules/label_rules.h"

#include "scanner/rules/label_sets.h"
#include "scanner/rules/label_shapes.h"

#include "scanner/hit_texts_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillet {
namespace {

// What the label rules need besides the text. It owns copies of the rows, so the label sets they
// came from may be gone by the time the rules run.
struct Keywords {
  std::vector<LabelKeyword> keywords;
  std::vector<std::string> titles;
  DateWords dates;
};

// The universal set, then the named language sets, then taught keywords, as
// the scan hands them over, with the date words of those languages.
Keywords keywords_for(const std::vector<std::string>& codes,
                      const std::vector<LabelKeyword>& taught = {}) {
  // The initialiser follows the field order of Keywords. The date words get every code, also those
  // without a label set, so "es" and "fr" add their month names although the loop below skips
  // them.
  Keywords out{universal_pack().keywords, {}, DateWords::of_languages(codes)};
  for (const std::string& code : codes) {
    if (code != "de" && code != "en" && code != "sv") continue;  // no set of its own
    // The last branch stands for Swedish only because the check above lets no other code through.
    // A new language set needs its code in both places.
    const LabelRuleSet set = code == "de"   ? german_label_set()
                             : code == "en" ? english_label_set()
                                            : swedish_label_set();
    out.keywords.insert(out.keywords.end(), set.keywords.begin(), set.keywords.end());
    out.titles.insert(out.titles.end(), set.titles.begin(), set.titles.end());
  }
  // Taught keywords go last, after the universal and language rows. The same label may then be
  // listed more than once: IBAN gives zz:zz-03 with no language but de:de-10 with German, and a
  // taught Telefon beats the German one in running text yet loses to it as a table header.
  out.keywords.insert(out.keywords.end(), taught.begin(), taught.end());
  return out;
}

using testing::HitText;
using Found = HitText;

// Reduces each hit to its rule and the text it covers, so a case fails on a wrong span as well as
// on a wrong rule.
std::vector<Found> found_in(const std::string& text, const Keywords& k) {
  return testing::hit_texts(text, apply_label_rules(text, k.keywords, k.titles, k.dates));
}

// A text whose words and cells are split at its separator, as the scan of a
// document read from a delimited file splits them.
struct SeparatedCase {
  const char* name;
  std::string text;
  FieldSeparator separator;
  std::vector<Found> expected;
};

std::vector<Found> found_in(const std::string& text, FieldSeparator separator, const Keywords& k) {
  std::vector<ScanHit> hits;
  // The words must be split with the same separator that is passed on to the rules. The list is a
  // named local because both the rules and the word ids are given it, and hits starts empty, so
  // the result holds this call's hits alone.
  const std::vector<WordSpan> words = split_words(text, separator);
  add_label_rule_hits(text, words, WordIds(words), separator, k.keywords, k.titles, k.dates, hits);
  return testing::hit_texts(text, hits);
}

// The number becomes part of the rule name: 3 gives the id "u3" under the code "you", so its hits
// carry the rule "you:u3". The numbers must differ for a case to tell which taught label matched.
const LabelKeyword kTaughtAktenzeichen = taught_label_keyword(3, "Aktenzeichen", Kind::Contract);
const LabelKeyword kTaughtTelefon = taught_label_keyword(9, "Telefon", Kind::Custom);
// Spanish and French have no label set in keywords_for, so their written dates can be tested only
// behind a taught label. The taught label is in lower case here and still matches "Fecha de
// nacimiento" in the text.
const LabelKeyword kTaughtFecha = taught_label_keyword(4, "fecha de nacimiento", Kind::Birthdate);
const LabelKeyword kTaughtNaissance = taught_label_keyword(5, "date de naissance", Kind::Birthdate);
const LabelKeyword kTaughtFodelsedatum = taught_label_keyword(6, "f\u00f6delsedatum", Kind::Birthdate);

// Each case is one text with the complete list of hits it must give, so an extra hit fails as
// surely as a missing one. An empty list states that the label, or what follows it, must not be
// enough.
TEST(LabelRules, EdgeCases) {
  struct Case {
    const char* name;
    // The universal rows are added whatever is listed here, so an empty list still recognises
    // IBAN.
    std::vector<std::string> codes;
    std::vector<LabelKeyword> taught;
    std::string text;
    std::vector<Found> expected;
  };
  // Without a colon the value has to start with a digit-bearing word: "IBAN DE89" and "dob
  // 01/02/1980" match, "Name Anna Berg" and "Adress Storgatan 12" do not. Grouped values run on
  // over single spaces, which is why one space pulls COBADEFFXXX into the bank code and two spaces
  // keep it out. A group may lack digits, as in "M XY 999", but "Berlin 12" gives only "Berlin".
  // The French "le" is skipped before the date is tested, because date_test itself rejects "le 4
  // avril 1975".
  const std::vector<Case> cases = {
      {"phone after a German label",
       {"de"},
       {},
       "Telefon: 030 123 4567",
       {{"de:de-01", "030 123 4567"}}},
      {"universal set without any language",
       {},
       {},
       "IBAN DE89 3704 0044 0532 0130 00",
       {{"zz:zz-03", "DE89 3704 0044 0532 0130 00"}}},
      {"two spaces end a bank code",
       {},
       {},
       "IBAN: DE89 3704 0044 0532 0130 00  COBADEFFXXX",
       {{"zz:zz-03", "DE89 3704 0044 0532 0130 00"}}},
      {"one space takes the next word too",
       {},
       {},
       "IBAN: DE89 3704 0044 0532 0130 00 COBADEFFXXX",
       {{"zz:zz-03", "DE89 3704 0044 0532 0130 00 COBADEFFXXX"}}},
      {"titles skipped, comma ends a name",
       {"de"},
       {},
       "Ansprechpartner: Herr Dr. Anna Berg, Vertrieb",
       {{"de:de-22", "Anna Berg"}}},
      {"a name ends before the next label",
       {"de"},
       {},
       "Name: Anna Berg Telefon: 030 1234",
       {{"de:de-29", "Anna Berg"}, {"de:de-01", "030 1234"}}},
      {"nr. after the label is skipped",
       {"de"},
       {},
       "Konto Nr. 1234567",
       {{"de:de-13", "1234567"}}},
      {"value on the next line", {"de"}, {}, "Kennzeichen:\nB-AB 1234", {}},
      {"no colon and no digit", {"de"}, {}, "Name Anna Berg", {}},
      {"taught label wins in running text",
       {"de"},
       {kTaughtTelefon},
       "Telefon: 030 1234",
       {{"you:u9", "030 1234"}}},
      {"built-in label wins as a table header",
       {"de"},
       {kTaughtTelefon},
       "Telefon    Ort\n0301234    Berlin",
       {{"de:de-01", "0301234"}}},
      {"date of birth", {"en"}, {}, "dob 01/02/1980", {{"en:en-45", "01/02/1980"}}},
      {"date with single digits only", {"en"}, {}, "dob 1.2.3", {}},
      {"insurance number over words",
       {"en"},
       {},
       "NI number: AB 12 34 56 C",
       {{"en:en-43", "AB 12 34 56 C"}}},
      {"staff code needs a letter", {"en"}, {}, "staff id: 12345", {}},
      {"staff code", {"en"}, {}, "staff id: E-1234", {{"en:en-50", "E-1234"}}},
      {"empty once punctuation is removed", {"de"}, {}, "Kennzeichen: .....", {}},
      {"taught rule",
       {"de"},
       {kTaughtAktenzeichen},
       "Aktenzeichen: AZ-17/2024",
       {{"you:u3", "AZ-17/2024"}}},
      {"full name needs two words", {"sv"}, {}, "Foto: Anna", {}},
      {"full name", {"sv"}, {}, "Foto: Anna Berg", {{"sv:sv-12", "Anna Berg"}}},
      {"swedish two-word label", {"sv"}, {}, "Godkänd av: Anna Berg", {{"sv:sv-19", "Anna Berg"}}},
      {"three-word label",
       {"en"},
       {},
       "company registration number 01234567",
       {{"en:en-41", "01234567"}}},
      {"label words split by a line break do not join", {"en"}, {}, "company\nnumber 01234567", {}},
      {"e-mail", {"de"}, {}, "E-Mail: anna@example.org", {{"de:de-07", "anna@example.org"}}},
      // The full stop belongs to the word's core, so the address test fails;
      // the general e-mail rule still finds the address.
      {"e-mail ending a sentence", {"de"}, {}, "E-Mail: anna@example.org.", {}},
      {"international number after a label",
       {"en"},
       {},
       "Phone: +44 20 7946 0958",
       {{"en:en-02", "+44 20 7946 0958"}}},
      // Markdown emphasis is no part of a label.
      {"label in bold", {"de"}, {}, "**Geburtsdatum:** 03.11.1987", {{"de:de-28", "03.11.1987"}}},
      {"label in bold, colon outside", {"de"}, {}, "**Geburtsdatum**: 03.11.1987", {{"de:de-28", "03.11.1987"}}},
      {"label with underscores", {}, {}, "__IBAN:__ DE89 3704 0044 0532 0130 00",
       {{"zz:zz-03", "DE89 3704 0044 0532 0130 00"}}},
      {"two-word label in bold", {"en"}, {}, "**Date of birth:** 04/03/1990", {{"en:en-44", "04/03/1990"}}},
      // A number label takes letters beside the digits.
      {"customer number with a letter", {"de"}, {}, "Kundennummer: K482913", {{"de:de-14", "K482913"}}},
      {"customer number with letters and a hyphen", {"en"}, {}, "Customer no. CUS-771204",
       {{"en:en-15", "CUS-771204"}}},
      {"a number label still needs a digit", {"de"}, {}, "Kundennummer: folgt", {}},
      {"a number ends before a word without digits", {"de"}, {}, "Kundennummer: K482913 Berlin",
       {{"de:de-14", "K482913"}}},
      // A value written in groups is taken whole, up to the end of its line.
      {"tax number in groups", {"de"}, {}, "Steuernummer: 013 815 08153", {{"de:de-17", "013 815 08153"}}},
      {"vat number in groups", {"en"}, {}, "VAT number: GB 980 7806 84", {{"en:en-18", "GB 980 7806 84"}}},
      {"plate in groups", {"de"}, {}, "Kennzeichen: M XY 999", {{"de:de-26", "M XY 999"}}},
      {"groups end at a word of the sentence", {"de"}, {}, "Steuernummer: 013 815 08153 beim Finanzamt",
       {{"de:de-17", "013 815 08153"}}},
      {"groups end at the line", {"de"}, {}, "Steuernummer: 013 815\n08153", {{"de:de-17", "013 815"}}},
      {"groups end at a comma", {"de"}, {}, "Kennzeichen: M XY 999, rot", {{"de:de-26", "M XY 999"}}},
      {"groups end before a label", {"de"}, {}, "Steuernummer: 013 815 IBAN DE89370400440532013000",
       {{"de:de-17", "013 815"}, {"de:de-10", "DE89370400440532013000"}}},
      {"a first word that is no group stands alone", {"de"}, {}, "Kennzeichen: Berlin 12", {{"de:de-26", "Berlin"}}},
      // An address runs to the end of its line.
      {"address to the end of its line", {"sv"}, {}, "Adress: Storgatan 12, 114 55 Stockholm",
       {{"sv:sv-10", "Storgatan 12, 114 55 Stockholm"}}},
      {"address with nothing after it", {"sv"}, {}, "Adress:\nStorgatan 12", {}},
      {"address ends at the line", {"sv"}, {}, "Adress: Storgatan 12\nTelefon: 08-1234567",
       {{"sv:sv-10", "Storgatan 12"}, {"sv:sv-01", "08-1234567"}}},
      {"address ends before the next label", {"sv"}, {}, "Adress: Storgatan 12, Stockholm Telefon: 08-1234567",
       {{"sv:sv-10", "Storgatan 12, Stockholm"}, {"sv:sv-01", "08-1234567"}}},
      {"address ends at a gap", {"sv"}, {}, "Adress: Storgatan 12    Ort: Stockholm", {{"sv:sv-10", "Storgatan 12"}}},
      {"address without a colon needs a digit first", {"sv"}, {}, "Adress Storgatan 12", {}},
      // A date label takes a date written with its month's name as one value,
      // in the languages of the scan and in English.
      {"written date: German", {"de"}, {}, "Geburtsdatum: 3. M\u00e4rz 1990", {{"de:de-28", "3. M\u00e4rz 1990"}}},
      {"written date: English", {"en"}, {}, "Date of birth: 6 July 1967", {{"en:en-44", "6 July 1967"}}},
      {"written date: Spanish, with its joining words", {"es"}, {kTaughtFecha},
       "Fecha de nacimiento: 12 de mayo de 1984", {{"you:u4", "12 de mayo de 1984"}}},
      {"written date: French, after its article", {"fr"}, {kTaughtNaissance}, "Date de naissance: le 4 avril 1975",
       {{"you:u5", "4 avril 1975"}}},
      {"written date: Swedish", {"sv"}, {kTaughtFodelsedatum}, "F\u00f6delsedatum: 4 april 1975",
       {{"you:u6", "4 april 1975"}}},
      {"written date: no colon, a day first", {"en"}, {}, "She was born 6 July 1967 in Leeds.",
       {{"en:en-46", "6 July 1967"}}},
      {"written date: the end of a sentence", {"de"}, {}, "Geburtsdatum: 3. M\u00e4rz 1990.",
       {{"de:de-28", "3. M\u00e4rz 1990"}}},
      {"written date: English months in any scan", {"de"}, {}, "Geburtsdatum: 3 March 1990",
       {{"de:de-28", "3 March 1990"}}},
      // Numeric dates are read as before.
      {"numeric date after a German label", {"de"}, {}, "Geburtsdatum: 03.11.1987",
       {{"de:de-28", "03.11.1987"}}},
      {"numeric date after an English label", {"en"}, {}, "Date of birth: 06/07/1967",
       {{"en:en-44", "06/07/1967"}}},
      {"written date: a number alone is no date", {"en"}, {}, "Date of birth: 6", {}},
      {"written date: no year", {"en"}, {}, "Date of birth: 6 July", {}},
      {"written date: a day the month does not have", {"en"}, {}, "Date of birth: 31 February 1990", {}},
      {"written date: a month of a language the scan does not read", {"en"}, {},
       "Date of birth: 6 Juli 1967", {}},
      {"written date: the date on the next line", {"en"}, {}, "Date of birth: 6 July\n1967", {}},
      {"no keywords", {}, {}, "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The keyword list is built afresh for each case, so a label taught in one case cannot affect
    // the next.
    EXPECT_EQ(found_in(c.text, keywords_for(c.codes, c.taught)), c.expected);
  }
}

TEST(LabelRules, NoKeywordsNoHits) {
  // Calls the rules directly, because keywords_for would add the universal rows even for an empty
  // list of codes. The text is one that gives a phone hit as soon as the German set is present.
  EXPECT_TRUE(apply_label_rules("Telefon: 030 1234", {}, {}, DateWords::of_languages({})).empty());
}

// Covers what found_in drops from a hit: its explanation, kind, state and source. The source tells
// the origin of the keyword: GeneralRule for the universal set, LanguagePack for a language set
// and ByHand for a taught label.
TEST(LabelRules, HitFieldsAndExplanations) {
  struct Case {
    const char* name;
    std::vector<std::string> codes;
    std::vector<LabelKeyword> taught;
    std::string text;
    // The label is quoted as the text writes it, between U+2068 and U+2069. These Unicode isolates
    // keep a right-to-left label from reordering the sentence around it. They are invisible when
    // printed, so a mismatch in them alone can look like two equal strings.
    std::string explanation;
    Kind kind;
    MarkState state;
    Source source;
  };
  // The colon inside the quotation belongs to the wording and not to the text: "IBAN DE89" has
  // none and still gets it, while the table sentence quotes the header without one. Person and
  // address hits are only suggested here; the phone, bank code, contract and customer number are
  // protected.
  const std::vector<Case> cases = {
      {"language set",
       {"de"},
       {},
       "Telefon: 030 123 4567",
       "the value written after \u00ab\u2068Telefon\u2069:\u00bb, which says what it is",
       Kind::Phone,
       MarkState::Protected,
       Source::LanguagePack},
      {"universal set",
       {},
       {},
       "IBAN DE89 3704 0044 0532 0130 00",
       "the value written after \u00ab\u2068IBAN\u2069:\u00bb, which says what it is",
       Kind::Iban,
       MarkState::Protected,
       Source::GeneralRule},
      {"suggested name",
       {"de"},
       {},
       "Ansprechpartner: Herr Dr. Anna Berg, Vertrieb",
       "the value written after \u00ab\u2068Ansprechpartner\u2069:\u00bb, which says what it is",
       Kind::Person,
       MarkState::Suggested,
       Source::LanguagePack},
      {"taught",
       {"de"},
       {kTaughtAktenzeichen},
       "Aktenzeichen: AZ-17/2024",
       "you taught Quillet that the value after \u00ab\u2068Aktenzeichen\u2069:\u00bb is a "
       "contract",
       Kind::Contract,
       MarkState::Protected,
       Source::ByHand},
      {"address, suggested",
       {"sv"},
       {},
       "Adress: Storgatan 12, 114 55 Stockholm",
       "the value written after \u00ab\u2068Adress\u2069:\u00bb, which says what it is",
       Kind::Address,
       MarkState::Suggested,
       Source::LanguagePack},
      {"table",
       {"de"},
       {},
       "Kunde    Kundennummer\nMax      4711",
       "under \u00ab\u2068Kundennummer\u2069\u00bb in a table, and that column's own header says "
       "what stands in it",
       Kind::CustomerNo,
       MarkState::Protected,
       Source::LanguagePack},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Keywords k = keywords_for(c.codes, c.taught);
    const std::vector<ScanHit> hits = apply_label_rules(c.text, k.keywords, k.titles, k.dates);
    // Guards the indexing below, since hits[0] on an empty vector would be undefined. It also
    // makes sure that no second rule fires on the same text.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].explanation, c.explanation);
    EXPECT_EQ(hits[0].kind, c.kind);
    EXPECT_EQ(hits[0].state, c.state);
    EXPECT_EQ(hits[0].source, c.source);
    EXPECT_TRUE(hits[0].claimants.empty());
    EXPECT_TRUE(hits[0].agreeing_rules.empty());
  }
}

// Tables laid out with runs of spaces or with tabs. A cell belongs to a header by its position,
// within a small tolerance, and the table goes on only while rows have the header's number of
// cells.
TEST(LabelRules, TableColumns) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<Found> expected;
  };
  // Kundennummer starts at column 9. The cell after "Max" starts at 9 and the one after "Moritz"
  // at 10, so both are read; a cell at 12 is three off and is not. A blank line directly after the
  // header leaves it without rows. A cell must fit the shape as a whole: "030 1234" is a phone
  // number after a label but not in a column. A row of three cells ends a table of two and may
  // itself be the next header.
  const std::vector<Case> cases = {
      {"cells within two bytes of the header",
       "Kunde    Kundennummer\nMax      4711\nMoritz    4712\n",
       {{"de:de-14", "4711"}, {"de:de-14", "4712"}}},
      {"a cell three bytes off is not read", "Kunde    Kundennummer\nMax         4711\n", {}},
      {"a row with another cell count ends the table",
       "Kunde    Kundennummer\nMax      4711\nnur eine Zelle\nMoritz   4712\n",
       {{"de:de-14", "4711"}}},
      {"tabs separate cells",
       "Name     \tTelefon\nAnna Berg\t0301234\n",
       {{"de:de-29", "Anna Berg"}, {"de:de-01", "0301234"}}},
      {"a number with spaces fails in a table",
       "Name     \tTelefon\nAnna Berg\t030 1234\n",
       {{"de:de-29", "Anna Berg"}}},
      {"columns count characters, not bytes",
       "Kunde     Kundennummer\nJörg Öz   4711\n",
       {{"de:de-14", "4711"}}},
      {"header colons are removed",
       "Kunde    Kundennummer:\nMax      4711\n",
       {{"de:de-14", "4711"}}},
      {"a space before the tab stays out of the header's label",
       "Kunde    Kundennummer \tStadt\nMax      4711          \tBerlin\n",
       {{"de:de-14", "4711"}}},
      {"cells that fail the shape", "Kunde    Kundennummer\nMax      unbekannt\n", {}},
      {"header without rows", "Kunde    Kundennummer\n\nMax      4711\n", {}},
      {"the row that ends a table heads the next one",
       "Kunde    Kundennummer\nMax      4711\nName     \tTelefon\tNotiz\nAnna Berg\t0301234\tneu\n",
       {{"de:de-14", "4711"}, {"de:de-29", "Anna Berg"}, {"de:de-01", "0301234"}}},
      {"crlf line ends",
       "Kunde    Kundennummer\r\nMax      4711\r\nMoritz   4712\r\n",
       {{"de:de-14", "4711"}, {"de:de-14", "4712"}}},
  };
  // One German keyword list serves all cases; the rules only read it.
  const Keywords k = keywords_for({"de"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(found_in(c.text, k), c.expected);
  }
}

// A table read from a delimited file: its cells lie between the separators,
// a row's cell belongs to the header cell in the same place, quotes hold a
// cell's value, and a value after a label stays in its cell.
TEST(LabelRules, DelimitedTableColumns) {
  // Here a cell is matched by its index, so the empty second cell in "Anna;;4711" still counts and
  // 4711 stays under the third header. A quoted cell is reported without its quotes and keeps its
  // comma, although a comma ends a name in running text. A label can also take the next cell as
  // its value, but no more: COBADEFFXXX, one separator further on, is left out.
  const std::vector<SeparatedCase> cases = {
      {"semicolons", "Kunde;Kundennummer;Geburtsdatum\nAnna Berg;4711;03.11.1987\n", FieldSeparator::Semicolon,
       {{"de:de-14", "4711"}, {"de:de-28", "03.11.1987"}}},
      {"a quoted cell with a comma", "Name,Kundennummer\n\"Berg, Anna\",4711\n", FieldSeparator::Comma,
       {{"de:de-29", "Berg, Anna"}, {"de:de-14", "4711"}}},
      {"quoted header and cells", "\"Kundennummer\";\"Ort\"\n\"4711\";\"Berlin\"\n", FieldSeparator::Semicolon,
       {{"de:de-14", "4711"}}},
      {"empty cells keep their place", "Kunde;;Kundennummer\nAnna;;4711\n", FieldSeparator::Semicolon,
       {{"de:de-14", "4711"}}},
      {"a separator inside quotes is no cell", "Kunde;Kundennummer\n\"Berg; Anna\";4711\n", FieldSeparator::Semicolon,
       {{"de:de-14", "4711"}}},
      {"a row with another cell count ends the table",
       "Kunde;Kundennummer\nAnna;4711\nnur eine Zelle\nMax;4712\n", FieldSeparator::Semicolon,
       {{"de:de-14", "4711"}}},
      {"tabs", "Kunde\tKundennummer\nAnna\t4711\n", FieldSeparator::Tab, {{"de:de-14", "4711"}}},
      {"a label and its value in two cells", "Geburtsdatum;03.11.1987\n", FieldSeparator::Semicolon,
       {{"de:de-28", "03.11.1987"}}},
      {"a value stays in its cell", "IBAN;DE89 3704 0044 0532 0130 00;COBADEFFXXX\n", FieldSeparator::Semicolon,
       {{"de:de-10", "DE89 3704 0044 0532 0130 00"}}},
      {"a label stays in its cell", "geboren;am 03.11.1987\n", FieldSeparator::Semicolon, {}},
  };
  const Keywords k = keywords_for({"de"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(found_in(c.text, c.separator, k), c.expected);
  }
}

// A header cell in the form machines write ("date_of_birth") heads the
// column of its label; running text is read as before.
TEST(LabelRules, HeadersInMachineForm) {
  // A run of underscores, hyphens and spaces counts as one gap between label words, so "Date__of -
  // birth:" still reads as "date of birth", and "e_mail" meets the label written with a hyphen.
  // "dateofbirth" has no gap and fails. The Name column gives no hit with the English keywords,
  // even over "Anna Berg", while the German ones report it in the tests above.
  const std::vector<SeparatedCase> cases = {
      {"underscores", "customer_id,first_name,last_name,date_of_birth\n1001,Anna,Berg,1990-03-04\n",
       FieldSeparator::Comma, {{"en:en-44", "1990-03-04"}}},
      {"hyphens and capitals", "Name;Date-of-Birth\nAnna Berg;04/03/1990\n", FieldSeparator::Semicolon,
       {{"en:en-44", "04/03/1990"}}},
      {"capitals and underscores in an aligned table", "Name      DATE_OF_BIRTH\nAnna      1990-03-04\n",
       FieldSeparator::None, {{"en:en-44", "1990-03-04"}}},
      {"a label written with a hyphen", "Name;e_mail\nAnna;anna@example.org\n", FieldSeparator::Semicolon,
       {{"en:en-07", "anna@example.org"}}},
      {"written dates under the header", "Name;date_of_birth\nAnna;6 July 1967\n", FieldSeparator::Semicolon,
       {{"en:en-44", "6 July 1967"}}},
      {"separators in a row", "Name;Date__of - birth:\nAnna;1990-03-04\n", FieldSeparator::Semicolon,
       {{"en:en-44", "1990-03-04"}}},
      {"words run together are no label", "Name;dateofbirth\nAnna;1990-03-04\n", FieldSeparator::Semicolon, {}},
      {"in running text", "date_of_birth: 1990-03-04", FieldSeparator::None, {}},
  };
  const Keywords k = keywords_for({"en"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(found_in(c.text, c.separator, k), c.expected);
  }
}

// A plain-text table with aligned columns: only the cells under a labelled
// header are hits, and prose around the table yields none.
TEST(LabelRules, AlignedTableYieldsOnlyLabelledColumns) {
  // The second row needs columns counted in characters. "Jörg Öztürk" has 11 characters and five
  // spaces after it, which puts K-4712 at column 16, right under Kundennummer. In UTF-8 bytes the
  // three umlauts would move it to 19, beyond the tolerance of two.
  const std::string text =
      "Liste der offenen Posten, Stand März\n"
      "\n"
      "Kunde           Kundennummer   Ort        Betrag    E-Mail\n"
      "Anna Berg       K-4711         Berlin     120,00    anna@example.org\n"
      "Jörg Öztürk     K-4712         Köln       75,50     joerg@example.de\n"
      "Lena Svensson   4713           Hamburg    9,99      lena@example.se\n"
      "\n"
      "Bitte prüfen Sie die Beträge bis Ende des Monats.\n";
  const Keywords k = keywords_for({"de"});
  std::vector<Found> found = found_in(text, k);
  // Hits come out column by column and top to bottom within a column, not row by row. Ort and
  // Betrag head columns too, but their cells give nothing.
  const std::vector<Found> expected = {
      {"de:de-14", "K-4711"},
      {"de:de-14", "K-4712"},
      {"de:de-14", "4713"},
      {"de:de-07", "anna@example.org"},
      {"de:de-07", "joerg@example.de"},
      {"de:de-07", "lena@example.se"},
  };
  EXPECT_EQ(found, expected);
}

TEST(LabelRules, WordTests) {
  struct Case {
    const char* word;
    const char* core;
  };
  // The core is the word without the punctuation around it, but a full stop and a leading plus
  // stay, because "Nr." and "+49" need them. A word made only of other marks, like "!?", has an
  // empty core, so callers must be ready for an empty result.
  const std::vector<Case> cases = {
      {"(Telefon:)", "Telefon"},
      {"«E-Mail»", "E-Mail"},
      {"Nr.", "Nr."},
      {"...", "..."},
      {"!?", ""},
      {"+49", "+49"},
      {"\u201eStra\u00dfe\u201c", "Stra\u00dfe"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(core_of_word(c.word), c.core);
  }
  const Keywords k = keywords_for({"de"});
  // The word is compared by its core and without regard to case, and it must match as a whole:
  // "Telefonat" begins with a label but is none.
  EXPECT_TRUE(is_label_word("Telefon:", k.keywords));
  EXPECT_TRUE(is_label_word("TELEFON", k.keywords));
  EXPECT_FALSE(is_label_word("Telefonat", k.keywords));
}

TEST(LabelRules, ShapeTests) {
  struct Case {
    const char* text;
    // Expected results in the order in which the loop below calls the six tests. The rows fill
    // them by position, so a new column has to go into each row at the same place.
    bool number, number_value, bank_code, staff_code, insurance, date;
  };
  // The shapes overlap on purpose, since the label decides which one is asked: "DE89" passes as
  // number value, bank code and staff code. In these rows whatever is a number is also a number
  // value, which takes letters too, as in "CUS-771204". Blanks around " E-1234 " fail the number
  // value but not the staff code. "Kø4711" fails everything despite its digits, because of the
  // letter outside ASCII. A date must fill the whole text, so "6 July 1967 Leeds" is none, and
  // empty text passes no test.
  const std::vector<Case> cases = {
      {"030/123-45", true, true, false, false, false, true},
      {"(030)", true, true, false, false, false, false},
      {"+", false, false, false, false, false, false},
      {"DE89", false, true, true, true, false, false},
      {"COBADEFFXXX", false, false, true, false, false, false},
      {"Berlin", false, false, false, false, false, false},
      {"abc1", false, true, true, true, false, false},
      {"E-1234", false, true, false, true, false, false},
      {" E-1234 ", false, false, false, true, false, false},
      {"CUS-771204", false, true, false, true, false, false},
      {"AB 12 34 56 C", false, false, false, false, true, false},
      {"AB-123456-C", false, true, false, true, true, false},
      {"01/02/1980", true, true, false, false, false, true},
      {"1.2.3", true, true, false, false, false, false},
      {"1.2.12345", true, true, false, false, false, false},
      {"K\u00f84711", false, false, false, false, false, false},
      {"6 July 1967", false, false, false, false, false, true},
      {"12 de mayo de 1984", false, false, false, false, false, true},
      {"le 4 avril 1975", false, false, false, false, false, false},
      {"6 July 1967 Leeds", false, false, false, false, false, false},
      {"", false, false, false, false, false, false},
  };
  // Only French and Spanish are asked for, yet "6 July 1967" must pass, since English month names
  // are known in any scan. "le 4 avril 1975" must fail even with French loaded: the article is no
  // part of the date.
  const std::vector<std::string> codes = {"fr", "es"};
  const DateWords dates = DateWords::of_languages(codes);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(number_shape(c.text), c.number);
    EXPECT_EQ(number_value_shape(c.text), c.number_value);
    EXPECT_EQ(bank_code_shape(c.text), c.bank_code);
    EXPECT_EQ(staff_code_shape(c.text), c.staff_code);
    EXPECT_EQ(insurance_number_test(c.text), c.insurance);
    EXPECT_EQ(date_test(c.text, dates), c.date);
  }
}

}  // namespace
}  // namespace quillet
