/*
 * Pins down the Spanish and French identifier detectors on chosen texts. Each text is split into
 * words and handed to a detector, and the rule, covered text and state of the hits are compared
 * with a table. Further tests look one level lower, at the candidates the runner offers to a
 * check, and one level higher, at the explanations and the detector tables of the packs. A
 * recurring rule is that a number is protected when its form or a nearby word identifies it, and
 * merely suggested when an ordinary number could look the same.
 */
#include "scanner/packs/es/spanish_checks.h"
#include "scanner/packs/fr/french_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillet {
namespace {

// Keeps the covered text instead of offsets, so the tables can be read without counting bytes; the
// state is included because many cases differ in nothing else.
struct Found {
  std::string rule;
  std::string text;
  MarkState state;
  bool operator==(const Found&) const = default;
};

// Lets GoogleTest print a readable value when two lists differ; without it a mismatch would show
// raw bytes.
std::ostream& operator<<(std::ostream& os, const Found& f) {
  return os << f.rule << " \"" << f.text << "\" "
            << (f.state == MarkState::Protected ? "protected" : "suggested");
}

// Runs the detector over the whole text and returns its hits in the order found. Nothing is
// filtered by rule, so an unexpected extra hit from the same detector fails the case.
std::vector<Found> found_by(PackDetectFn detect, const std::string& text) {
  std::vector<ScanHit> hits;
  detect(split_words(text), hits);
  std::vector<Found> out;
  for (const ScanHit& hit : hits) {
    // Hits carry a start and an exclusive end, while substr wants a length, hence the subtraction.
    out.push_back({hit.rule, text.substr(hit.start, hit.end - hit.start), hit.state});
  }
  return out;
}

constexpr MarkState P = MarkState::Protected;
constexpr MarkState S = MarkState::Suggested;

// An empty expected list means the detector must stay silent, which is as much a part of the
// contract as the hits.
TEST(IdentifierChecks, EdgeCases) {
  struct Case {
    const char* name;
    PackDetectFn detect;
    std::string text;
    std::vector<Found> expected;
  };
  // One detector can report several rules: the identity detector yields both es:dni and es:nie,
  // and the French company detector both fr:siren and fr:siret.
  const PackDetectFn dni = &es_identity_numbers;
  const PackDetectFn cif = &es_company_tax_numbers;
  const PackDetectFn es_vat = &es_vat_numbers;
  const PackDetectFn nss = &es_social_security_numbers;
  const PackDetectFn es_phone = &es_telephone_numbers;
  const PackDetectFn nir = &fr_social_insurance_numbers;
  const PackDetectFn siren = &fr_company_numbers;
  const PackDetectFn fr_vat = &fr_vat_numbers;
  const PackDetectFn fiscal = &fr_tax_numbers;
  const PackDetectFn fr_phone = &fr_telephone_numbers;
  // The numbers carry real check values. For the DNI, 23456789 mod 23 is 9, which gives D; for the
  // social security number, 2812345678 mod 97 is 40, its last two digits. For the NIR,
  // 1841276451089 mod 97 is 51, and 97 - 51 is the key 46; in the Corsican rows 2A counts as 19
  // and 2B as 18. When a number is changed its check must be worked out again, or the case fails
  // for another reason than its name says.
  const std::vector<Case> cases = {
      {"dni", dni, "DNI 23456789D", {{"es:dni", "23456789D", P}}},
      {"dni with separators", dni, "(23.456.789-D)", {{"es:dni", "23.456.789-D", P}}},
      {"dni in lower case", dni, "23456789d", {}},
      {"dni wrong letter", dni, "23456789E", {}},
      {"nie", dni, "NIE: X1234567L.", {{"es:nie", "X1234567L", P}}},
      {"comma inside a run ends it", dni, "23456789, D", {}},
      {"dni split over a line", dni, "23456789\nD", {}},
      {"cif with control letter", cif, "CIF Q2826000H", {{"es:cif", "Q2826000H", P}}},
      {"cif of A takes a digit", cif, "A58818501", {{"es:cif", "A58818501", P}}},
      {"cif of A refuses the letter", cif, "A5881850A", {}},
      {"cif of Q refuses the digit", cif, "Q28260008", {}},
      {"es vat on a dni", es_vat, "ES23456789D", {{"es:vat", "ES23456789D", P}}},
      {"es vat on a cif", es_vat, "ES-A58818501", {{"es:vat", "ES-A58818501", P}}},
      {"es vat wrong", es_vat, "ES23456789E", {}},
      {"seguridad social by grouping",
       nss,
       "28/12345678/40",
       {{"es:seguridad-social", "28/12345678/40", P}}},
      {"seguridad social as one run",
       nss,
       "281234567840",
       {{"es:seguridad-social", "281234567840", S}}},
      {"seguridad social after a naming word",
       nss,
       "NUSS: 281234567840",
       {{"es:seguridad-social", "281234567840", P}}},
      {"seguridad social naming word on the line before",
       nss,
       "NUSS\n281234567840",
       {{"es:seguridad-social", "281234567840", S}}},
      {"seguridad social other grouping", nss, "2812 3456 7840", {}},
      {"seguridad social province 54", nss, "54/12345678/40", {}},
      {"spanish phone", es_phone, "+34 612 345 678", {{"es:phone", "+34 612 345 678", P}}},
      {"spanish phone in national form", es_phone, "612 345 678", {}},
      {"spanish phone starting with 5", es_phone, "+34 512 345 678", {}},

      {"nir by grouping", nir, "1 84 12 76 451 089 46", {{"fr:nir", "1 84 12 76 451 089 46", P}}},
      {"nir as one run", nir, "184127645108946", {{"fr:nir", "184127645108946", S}}},
      {"nir after insee", nir, "INSEE 184127645108946", {{"fr:nir", "184127645108946", P}}},
      {"nir wrong key", nir, "1 84 12 76 451 089 47", {}},
      {"nir starting with 5", nir, "5 84 12 76 451 089 46", {}},
      {"nir corsica 2A", nir, "1 84 12 2A 451 089 33", {{"fr:nir", "1 84 12 2A 451 089 33", P}}},
      {"nir corsica 2B, other grouping",
       nir,
       "1841 22B4 5108 960",
       {{"fr:nir", "1841 22B4 5108 960", S}}},
      {"nir corsica 2B after nir", nir, "NIR: 184122B45108960", {{"fr:nir", "184122B45108960", P}}},
      {"siren", siren, "732 829 320", {{"fr:siren", "732 829 320", S}}},
      {"siren after rcs", siren, "RCS Paris 732 829 320", {{"fr:siren", "732 829 320", P}}},
      {"siren bad grouping", siren, "7328 29320", {}},
      {"siret", siren, "732 829 320 00074", {{"fr:siret", "732 829 320 00074", P}}},
      {"siret as one run", siren, "73282932000074", {{"fr:siret", "73282932000074", S}}},
      {"siret of la poste", siren, "356 000 000 00048", {{"fr:siret", "356 000 000 00048", P}}},
      {"fr vat", fr_vat, "FR 44 732829320", {{"fr:vat", "FR 44 732829320", P}}},
      {"fr vat wrong key", fr_vat, "FR 45 732829320", {}},
      {"fr vat lettered key", fr_vat, "FRK7732829320", {{"fr:vat", "FRK7732829320", S}}},
      {"numero fiscal",
       fiscal,
       "30 23 217 600 053",
       {{"fr:numero-fiscal", "30 23 217 600 053", S}}},
      {"numero fiscal after its name",
       fiscal,
       "num\u00e9ro fiscal 3023217600053",
       {{"fr:numero-fiscal", "3023217600053", P}}},
      {"numero fiscal starting with 4", fiscal, "4023217600053", {}},
      {"fr phone in pairs", fr_phone, "01 23 45 67 89", {{"fr:phone", "01 23 45 67 89", P}}},
      {"fr phone as one run", fr_phone, "0123456789", {{"fr:phone", "0123456789", S}}},
      {"fr phone starting 00", fr_phone, "00 23 45 67 89", {}},
      {"fr phone international",
       fr_phone,
       "+33 1 23 45 67 89",
       {{"fr:phone", "+33 1 23 45 67 89", P}}},
      {"fr phone with dots", fr_phone, "01.23.45.67.89", {{"fr:phone", "01.23.45.67.89", P}}},
  };
  // Cases that refuse a number often hold a correct check, so that just one rule is at stake.
  // A5881850A and Q28260008 have the right control value in the wrong form, letter for digit and
  // digit for letter, and "7328 29320" has the digits of a valid SIREN in a grouping nobody
  // writes.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Compares state along with text. The run 281234567840 is suggested alone, protected after
    // "NUSS:" on the same line, and only suggested again when NUSS stands on the line before. "RCS
    // Paris" shows that the naming word need not be the nearest one.
    EXPECT_EQ(found_by(c.detect, c.text), c.expected);
  }
}

// Looks at what the runner hands to a check rather than at hits: the joined characters, the size
// of each written group and the words before the candidate. The checks judge grouping and naming
// words from these alone.
TEST(IdentifierChecks, CandidateAndContext) {
  struct Case {
    const char* name;
    std::string text;
    std::string compact;
    std::vector<std::uint64_t> groups;
    std::vector<std::string> context;
  };
  // Groups count letters and digits per piece, where pieces end at separators and at word ends:
  // "23.456.789-D" gives 2, 3, 3, 1. A plus sign stays in the compact form but is not counted, so
  // "+/34 612" opens with a group of 0. Context words are trimmed of punctuation, lower-cased,
  // listed from the nearest outwards and limited to four on the same line.
  const std::vector<Case> cases = {
      {"separators removed", "23.456.789-D", "23456789D", {2, 3, 3, 1}, {}},
      {"plus kept", "+34 612 345 678", "+34612345678", {2, 3, 3, 3}, {}},
      {"slashes", "28/12345678/40", "281234567840", {2, 8, 2}, {}},
      {"a lone plus is a piece without letters or digits", "+/34 612", "+34612", {0, 2, 3}, {}},
      {"context nearest first, lower case",
       "Die NUSS (Nummer): 281234567840",
       "281234567840",
       {12},
       {"nummer", "nuss", "die"}},
      {"context stops after the word that opens the line",
       "a b\nc d 281234567840",
       "281234567840",
       {12},
       {"d", "c"}},
      {"at most four context words",
       "a b c d e 281234567840",
       "281234567840",
       {12},
       {"e", "d", "c", "b"}},
      {"no context at the start of a line", "NUSS\n281234567840", "281234567840", {12}, {}},
  };
  // An owning copy of a candidate, since the strings a candidate views may be gone once the check
  // returns.
  struct Seen {
    std::string compact;
    std::vector<std::uint64_t> groups;
    std::vector<std::string> context;
  };
  // The context views the runner's text only while the check runs.
  static std::vector<Seen> seen;
  // The lambda captures nothing and reaches the list because it is static. Refusing each candidate
  // makes the runner go on to shorter ones and later starts, so the wanted candidate is offered
  // even when a longer one begins at the same word.
  const IdentifierCheck record = [](const IdCandidate& c) -> std::optional<CheckHit> {
    seen.push_back({c.compact, c.groups, {c.context.begin(), c.context.end()}});
    return std::nullopt;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The list is static and outlives a case, so without clearing it a candidate from an earlier
    // text could satisfy a later one.
    seen.clear();
    std::vector<ScanHit> hits;
    run_identifier_check(split_words(c.text), "xx", record, hits);
    // A refused candidate must leave no hit behind.
    EXPECT_TRUE(hits.empty());
    const Seen* match = nullptr;
    for (const Seen& candidate : seen) {
      // The runner offers many candidates per text, such as the one that begins at "d" and the one
      // that begins at the number. The compact form picks out the one the case is about.
      if (candidate.compact == c.compact) match = &candidate;
    }
    // Must stop the test here, because the next lines read through the pointer.
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(match->groups, c.groups);
    EXPECT_EQ(match->context, c.context);
  }
}

// Fixes the wording shown to the user. The same identifier can have two descriptions: a certain
// one when its form speaks for it, and one ending in "your word decides" when the hit is only a
// suggestion, as with 28/12345678/40 and 281234567840.
TEST(IdentifierChecks, Descriptions) {
  struct Case {
    PackDetectFn detect;
    std::string text;
    const char* description;
  };
  // The dash and the accented e are spelled as UTF-8 bytes. A hex escape takes in as many hex
  // digits as follow it, so when editing these strings do not let one run straight into a digit or
  // a letter from a to f.
  const std::vector<Case> cases = {
      {&es_identity_numbers, "23456789D",
       "a Spanish identity number (DNI): eight digits and the letter they compute"},
      {&es_identity_numbers, "X1234567L",
       "a Spanish foreigner's identity number (NIE): X, Y or Z, seven digits and the letter they "
       "compute"},
      {&es_company_tax_numbers, "Q2826000H",
       "a Spanish company tax number (CIF/NIF): a letter, seven digits and their control"},
      {&es_vat_numbers, "ES23456789D",
       "a Spanish VAT number: ES and a tax number whose own check comes out"},
      {&es_social_security_numbers, "28/12345678/40",
       "a Spanish social security number: twelve digits whose last two are the check of the first "
       "ten"},
      {&es_social_security_numbers, "281234567840",
       "twelve digits whose last two are the check of the first ten, the shape of a Spanish social "
       "security number \xE2\x80\x94 but an ordinary number can pass it too, so your word decides"},
      {&es_telephone_numbers, "+34612345678",
       "a Spanish telephone number in international form (+34)"},
      {&fr_social_insurance_numbers, "184127645108946",
       "a French social insurance number (NIR): thirteen digits and a key that comes out "
       "\xE2\x80\x94 but written this way an ordinary number can look the same, so your word "
       "decides"},
      {&fr_company_numbers, "732 829 320",
       "a French company number (SIREN): nine digits that pass their check \xE2\x80\x94 but "
       "written this way an ordinary number can look the same, so your word decides"},
      {&fr_company_numbers, "732 829 320 00074",
       "a French establishment number (SIRET): fourteen digits that pass their check"},
      {&fr_vat_numbers, "FR44732829320",
       "a French VAT number: FR, a key and a SIREN, and the key comes out"},
      {&fr_vat_numbers, "FRK7732829320",
       "a French VAT number with a lettered key \xE2\x80\x94 its SIREN passes the check, and the "
       "key's own rule is not published, so your word decides"},
      {&fr_tax_numbers, "fiscal 3023217600053",
       "a French tax number (num\xC3\xA9ro fiscal), after the words that name it"},
      {&fr_tax_numbers, "3023217600053",
       "thirteen digits shaped like a French tax number (num\xC3\xA9ro fiscal) \xE2\x80\x94 it has "
       "no public check, so your word decides"},
      {&fr_telephone_numbers, "+33123456789",
       "a French telephone number in international form (+33)"},
      {&fr_telephone_numbers, "01 23 45 67 89",
       "a French telephone number, written in five pairs the way France writes one"},
      {&fr_telephone_numbers, "0123456789",
       "ten digits shaped like a French telephone number \xE2\x80\x94 but written this way an "
       "ordinary number can look the same, so your word decides"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<ScanHit> hits;
    c.detect(split_words(c.text), hits);
    // Stops before the reads below, which would be out of range if the detector found nothing.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].explanation, c.description);
    EXPECT_EQ(hits[0].source, Source::LanguagePack);
  }
}

// Checks the size and two positions of each pack's table, so adding, removing or moving a detector
// needs a change here too.
TEST(IdentifierChecks, DetectorTables) {
  const auto es = spanish_pack_detectors();
  ASSERT_EQ(es.size(), 5u);
  EXPECT_EQ(es[0].label, "identity numbers (DNI, NIE)");
  EXPECT_EQ(es[3].label, "social security numbers (Seguridad Social)");
  const auto fr = french_pack_detectors();
  ASSERT_EQ(fr.size(), 5u);
  EXPECT_EQ(fr[0].label, "social insurance numbers (NIR)");
  EXPECT_EQ(fr[3].label, "tax numbers (num\xC3\xA9ro fiscal)");
}

}  // namespace
}  // namespace quillet
