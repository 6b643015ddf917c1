/*
 * Recognises Spanish identity, tax, social security and telephone numbers by their length, form
 * and, except for telephones, a computed check. Each detector in the table passes its words and
 * one check function to run_identifier_check; the check looks at a candidate's compact text and
 * returns a hit or nothing. The VAT check reuses the DNI, NIE and CIF tests on what follows the
 * country prefix. Social security numbers also depend on how the digits were grouped and on the
 * words around them.
 */
#include "scanner/packs/es/spanish_checks.h"

#include "scanner/general_rules/rule_text.h"

#include <array>

namespace quillet {
namespace {

// The position of a letter is the remainder it stands for, so the order must not change. There are
// 23 letters, which keeps each remainder from 0 to 22 inside the table.
constexpr std::string_view kLetters = "TRWAGMYFPDXBNJZSQVHLCKE";  // mod-23 letter table

// Letters compare as written: a lower-case letter never matches.
bool is_dni(std::string_view s) {
  // The digits are tested before number_of reads them. For 12345678 the remainder is 14, so the
  // letter must be Z.
  return s.size() == 9 && all_ascii_digits(s.substr(0, 8)) &&
         s[8] == kLetters[number_of(s.substr(0, 8)) % 23];
}

bool is_nie(std::string_view s) {
  if (s.size() != 9) return false;
  const std::size_t prefix = std::string_view("XYZ").find(s[0]);
  if (prefix == std::string_view::npos || !all_ascii_digits(s.substr(1, 7))) return false;
  // X, Y and Z count as a leading 0, 1 or 2. Y1234567 is computed as 11234567, whose remainder is
  // 10, so the last letter must be X.
  return s[8] == kLetters[(prefix * 10'000'000 + number_of(s.substr(1, 7))) % 23];
}

CheckHit hit(std::string_view description, std::string_view rule, MarkState state, Kind kind) {
  return CheckHit{std::string(description), std::string(rule), state, kind};
}

}  // namespace

std::optional<CheckHit> check_dni_nie(const IdCandidate& c) {
  if (is_dni(c.compact)) {
    return hit("a Spanish identity number (DNI): eight digits and the letter they compute", "dni",
               MarkState::Protected, Kind::IdCard);
  }
  if (is_nie(c.compact)) {
    return hit(
        "a Spanish foreigner's identity number (NIE): X, Y or Z, seven digits and the "
        "letter they compute",
        "nie", MarkState::Protected, Kind::IdCard);
  }
  return std::nullopt;
}

// Tests the first letter, seven digits and the control character. X, Y, Z and digits are not
// accepted in front, so no DNI or NIE passes here as well.
bool cif_control_ok(std::string_view s) {
  if (s.size() != 9) return false;
  const char first = s[0];
  if (std::string_view("ABCDEFGHJNPQRSUVW").find(first) == std::string_view::npos) return false;
  const std::string_view digits = s.substr(1, 7);
  if (!all_ascii_digits(digits)) return false;
  int sum = 0;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    const int d = digits[i] - '0';
    // The index starts at 0, so the first, third, fifth and seventh digits are doubled and the
    // digits of the result added. For 1234567 the sum is 2+2+6+4+1+6+5 = 26, which gives control
    // digit 4 or letter D.
    if (i % 2 == 1) {
      sum += d;
    } else {
      sum += (2 * d) / 10 + (2 * d) % 10;
    }
  }
  // The outer remainder turns 10 into 0 when the sum ends in 0; without it the letter lookup would
  // run past its ten entries.
  const int control_digit = (10 - sum % 10) % 10;
  const char digit = static_cast<char>('0' + control_digit);
  const char letter = std::string_view("JABCDEFGHI")[static_cast<std::size_t>(control_digit)];
  const char control = s[8];
  // The first letter decides the form of the control: a letter only, a digit only, or, for C, D,
  // F, G, J, U and V, either one.
  if (std::string_view("NPQRSW").find(first) != std::string_view::npos) return control == letter;
  if (std::string_view("ABEH").find(first) != std::string_view::npos) return control == digit;
  return control == letter || control == digit;
}

std::optional<CheckHit> check_cif(const IdCandidate& c) {
  if (!cif_control_ok(c.compact)) return std::nullopt;
  return hit("a Spanish company tax number (CIF/NIF): a letter, seven digits and their control",
             "cif", MarkState::Protected, Kind::TaxId);
}

std::optional<CheckHit> check_es_vat(const IdCandidate& c) {
  const std::string_view s = c.compact;
  // Two letters and a nine-character number; the prefix must be in capitals.
  if (s.size() != 11 || !s.starts_with("ES")) return std::nullopt;
  const std::string_view number = s.substr(2);
  if (!is_dni(number) && !is_nie(number) && !cif_control_ok(number)) return std::nullopt;
  return hit("a Spanish VAT number: ES and a tax number whose own check comes out", "vat",
             MarkState::Protected, Kind::TaxId);
}

std::optional<CheckHit> check_seguridad_social(const IdCandidate& c) {
  const std::string_view s = c.compact;
  if (s.size() != 12 || !all_ascii_digits(s)) return std::nullopt;
  const std::uint64_t province = number_of(s.substr(0, 2));
  const std::uint64_t number = number_of(s.substr(2, 8));
  const std::uint64_t control = number_of(s.substr(10, 2));
  if (province < 1 || province > 53) return std::nullopt;
  // A number with a leading zero is joined to the province without that zero. 28 and 12345678 give
  // 2812345678, remainder 40; 28 and 01234567 give 281234567, remainder 42.
  const std::uint64_t scale = number >= 10'000'000 ? 100'000'000 : 10'000'000;
  if (control != (province * scale + number) % 97) return std::nullopt;

  constexpr std::string_view kSure =
      "a Spanish social security number: twelve digits whose last two are the check of the first "
      "ten";
  // Grouping sets the certainty: 2-8-2 is enough for a protected hit, one block of twelve needs a
  // context word for that, and any other grouping is dropped even when the check comes out.
  if (groups_are(c, {2, 8, 2})) {
    return hit(kSure, "seguridad-social", MarkState::Protected, Kind::SocialInsuranceNo);
  }
  if (!groups_are(c, {12})) return std::nullopt;
  if (context_holds(c, {"social", "nuss", "naf", "afiliaci\u00f3n"})) {
    return hit(kSure, "seguridad-social", MarkState::Protected, Kind::SocialInsuranceNo);
  }
  return hit(
      "twelve digits whose last two are the check of the first ten, the shape of a Spanish "
      "social security number \u2014 but an ordinary number can pass it too, so your word "
      "decides",
      "seguridad-social", MarkState::Suggested, Kind::SocialInsuranceNo);
}

std::optional<CheckHit> check_es_phone(const IdCandidate& c) {
  const std::string_view s = c.compact;
  if (s.size() != 12 || !s.starts_with("+34") || !all_ascii_digits(s.substr(3)))
    return std::nullopt;
  // Index 3 is the first digit after +34; only 6 to 9 pass.
  if (s[3] < '6') return std::nullopt;
  return hit("a Spanish telephone number in international form (+34)", "phone",
             MarkState::Protected, Kind::Phone);
}

// These wrappers give each check the signature that the detector table needs.
void es_identity_numbers(const std::vector<WordSpan>& words, std::vector<ScanHit>& hits) {
  run_identifier_check(words, "es", &check_dni_nie, hits);
}
void es_company_tax_numbers(const std::vector<WordSpan>& words, std::vector<ScanHit>& hits) {
  run_identifier_check(words, "es", &check_cif, hits);
}
void es_vat_numbers(const std::vector<WordSpan>& words, std::vector<ScanHit>& hits) {
  run_identifier_check(words, "es", &check_es_vat, hits);
}
void es_social_security_numbers(const std::vector<WordSpan>& words, std::vector<ScanHit>& hits) {
  run_identifier_check(words, "es", &check_seguridad_social, hits);
}
void es_telephone_numbers(const std::vector<WordSpan>& words, std::vector<ScanHit>& hits) {
  run_identifier_check(words, "es", &check_es_phone, hits);
}

std::span<const PackDetector> spanish_pack_detectors() {
  static constexpr std::array<PackDetector, 5> kDetectors = {{
      {"identity numbers (DNI, NIE)", &es_identity_numbers},
      {"company tax numbers (CIF/NIF)", &es_company_tax_numbers},
      {"VAT numbers", &es_vat_numbers},
      {"social security numbers (Seguridad Social)", &es_social_security_numbers},
      {"telephone numbers", &es_telephone_numbers},
  }};
  return kDetectors;
}

}  // namespace quillet
