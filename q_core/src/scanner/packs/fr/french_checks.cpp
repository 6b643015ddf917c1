/*
 * Decides whether a candidate cut from the text is a French identifier, and how sure that is. Each
 * detector passes its check to run_identifier_check, which tries the longest run of words first
 * and takes the first one the check accepts. A check tests length and digits, then a key or
 * checksum where the number has one, and last the grouping or the words before it, which mostly
 * settle Protected against Suggested. The checks share no state, so each can be changed alone.
 */
#include "scanner/packs/fr/french_checks.h"

#include "scanner/general_rules/payment_card.h"
#include "scanner/general_rules/rule_text.h"

#include <array>

namespace quillet {
namespace {

// For the VAT and tax number checks, whose hits are all of kind TaxId; the other checks pass their
// own kind.
CheckHit hit(std::string description, std::string_view rule, MarkState state) {
  return CheckHit{std::move(description), std::string(rule), state, Kind::TaxId};
}

// Sure when `sure` holds, else the suggestion form of the same sentence.
CheckHit sure_or_suggested(bool sure, std::string_view sentence, std::string_view rule, Kind kind) {
  if (sure) return CheckHit{std::string(sentence), std::string(rule), MarkState::Protected, kind};
  return CheckHit{suggestion_form(sentence), std::string(rule), MarkState::Suggested, kind};
}

}  // namespace

// The last two digits must equal 97 minus the first thirteen modulo 97, so a key runs from 1 to
// 97. 1000000000000 leaves 50, which makes its key 47.
std::optional<CheckHit> check_nir(const IdCandidate& c) {
  // A copy, because the Corsican letters are rewritten for the key while the candidate stays as it
  // was written.
  std::string s = c.compact;
  if (s.size() != 15 || std::string_view("123478").find(s[0]) == std::string_view::npos) {
    return std::nullopt;
  }
  // Corsica: departments 2A and 2B count as 19 and 18 for the key.
  if (s.compare(5, 2, "2A") == 0) s.replace(5, 2, "19");
  if (s.compare(5, 2, "2B") == 0) s.replace(5, 2, "18");
  // Must follow the two replacements, or every Corsican number would fail here. A small "2a" is
  // not replaced and so is refused.
  if (!all_ascii_digits(s)) return std::nullopt;
  if (number_of(s.substr(13, 2)) != 97 - number_of(s.substr(0, 13)) % 97) return std::nullopt;
  // The seven-group spelling takes all seven words the runner allows a candidate. Fifteen digits
  // in one block need a context word to be sure.
  const bool sure =
      groups_are(c, {13, 2}) || groups_are(c, {1, 2, 2, 2, 3, 3, 2}) ||
      context_holds(c, {"nir", "s\u00e9curit\u00e9", "sociale", "insee", "s\u00e9cu"});
  return sure_or_suggested(
      sure, "a French social insurance number (NIR): thirteen digits and a key that comes out",
      "nir", Kind::SocialInsuranceNo);
}

// Nine digits in an unusual grouping are refused outright, while fourteen are still suggested,
// since their length says more.
std::optional<CheckHit> check_siren_siret(const IdCandidate& c) {
  const std::string_view s = c.compact;
  if (!all_ascii_digits(s)) return std::nullopt;
  if (s.size() == 9 && card_checksum_ok(s)) {
    if (!groups_are(c, {9}) && !groups_are(c, {3, 3, 3})) return std::nullopt;
    return sure_or_suggested(context_holds(c, {"rcs", "siren", "siret"}),
                             "a French company number (SIREN): nine digits that pass their check",
                             "siren", Kind::TaxId);
  }
  if (s.size() == 14) {
    // La Poste's establishments share one SIREN and use a sum check of their own.
    std::uint64_t digit_sum = 0;
    for (char ch : s) digit_sum += static_cast<std::uint64_t>(ch - '0');
    // The second test is for the shared SIREN only: 35600000000001 has the digit sum 15, a
    // multiple of 5, and passes.
    const bool passes = card_checksum_ok(s) || (s.starts_with("356000000") && digit_sum % 5 == 0);
    if (!passes) return std::nullopt;
    const bool sure =
        groups_are(c, {9, 5}) || groups_are(c, {3, 3, 3, 5}) || context_holds(c, {"siret"});
    return sure_or_suggested(
        sure, "a French establishment number (SIRET): fourteen digits that pass their check",
        "siret", Kind::TaxId);
  }
  return std::nullopt;
}

std::optional<CheckHit> check_fr_vat(const IdCandidate& c) {
  const std::string_view s = c.compact;
  // The length is tested first, so the substr calls here and below stay inside the text.
  if (s.size() != 13 || !s.starts_with("FR") || !all_ascii_digits(s.substr(4))) {
    return std::nullopt;
  }
  const std::string_view key = s.substr(2, 2);
  const std::string_view siren = s.substr(4);
  if (all_ascii_digits(key)) {
    // For the SIREN 100000000 the remainder is 81, and (12 + 243) % 97 gives the key 61. The
    // SIREN's own checksum is not asked for on this path.
    if (number_of(key) != (12 + 3 * (number_of(siren) % 97)) % 97) return std::nullopt;
    return hit("a French VAT number: FR, a key and a SIREN, and the key comes out", "vat",
               MarkState::Protected);
  }
  for (char ch : key) {
    if (!is_ascii_capital(ch) && !is_ascii_digit(ch)) return std::nullopt;
  }
  // With letters in the key, the SIREN's checksum is the only arithmetic left to test, so the hit
  // is never more than a suggestion.
  if (!card_checksum_ok(siren)) return std::nullopt;
  return hit(
      "a French VAT number with a lettered key \u2014 its SIREN passes the check, and the "
      "key's own rule is not published, so your word decides",
      "vat", MarkState::Suggested);
}

std::optional<CheckHit> check_numero_fiscal(const IdCandidate& c) {
  const std::string_view s = c.compact;
  // The first digit may be 0 to 3; comparing characters is enough once all are known to be digits.
  if (s.size() != 13 || !all_ascii_digits(s) || s[0] > '3') return std::nullopt;
  if (!groups_are(c, {13}) && !groups_are(c, {2, 2, 3, 3, 3})) return std::nullopt;
  if (context_holds(c, {"spi", "fiscal"})) {
    return hit("a French tax number (num\u00e9ro fiscal), after the words that name it",
               "numero-fiscal", MarkState::Protected);
  }
  return hit(
      "thirteen digits shaped like a French tax number (num\u00e9ro fiscal) \u2014 it has "
      "no public check, so your word decides",
      "numero-fiscal", MarkState::Suggested);
}

std::optional<CheckHit> check_fr_phone(const IdCandidate& c) {
  const std::string_view s = c.compact;
  // Nine digits follow the prefix, and the national leading 0 must be dropped: "+33 01..." is
  // refused. Grouping does not matter here.
  if (s.size() == 12 && s.starts_with("+33") && all_ascii_digits(s.substr(3)) && s[3] != '0') {
    return CheckHit{"a French telephone number in international form (+33)", "phone",
                    MarkState::Protected, Kind::Phone};
  }
  // In national form the 0 is followed by 1 to 9. Dots and hyphens part groups as spaces do, so
  // "01.23.45.67.89" counts as five pairs.
  if (s.size() != 10 || !all_ascii_digits(s) || s[0] != '0' || s[1] == '0') return std::nullopt;
  if (groups_are(c, {2, 2, 2, 2, 2})) {
    return CheckHit{"a French telephone number, written in five pairs the way France writes one",
                    "phone", MarkState::Protected, Kind::Phone};
  }
  if (groups_are(c, {10})) {
    return sure_or_suggested(false, "ten digits shaped like a French telephone number", "phone",
                             Kind::Phone);
  }
  return std::nullopt;
}

// The detectors add to hits and leave what is there. The runner puts the pack code before the
// rule, so a find of this one is named "fr:nir".
void fr_social_insurance_numbers(const std::vector<WordSpan>& words, std::vector<ScanHit>& hits) {
  run_identifier_check(words, "fr", &check_nir, hits);
}
void fr_company_numbers(const std::vector<WordSpan>& words, std::vector<ScanHit>& hits) {
  run_identifier_check(words, "fr", &check_siren_siret, hits);
}
void fr_vat_numbers(const std::vector<WordSpan>& words, std::vector<ScanHit>& hits) {
  run_identifier_check(words, "fr", &check_fr_vat, hits);
}
void fr_tax_numbers(const std::vector<WordSpan>& words, std::vector<ScanHit>& hits) {
  run_identifier_check(words, "fr", &check_numero_fiscal, hits);
}
void fr_telephone_numbers(const std::vector<WordSpan>& words, std::vector<ScanHit>& hits) {
  run_identifier_check(words, "fr", &check_fr_phone, hits);
}

std::span<const PackDetector> french_pack_detectors() {
  // Static, because the span returned only views the array and must outlive the call.
  static constexpr std::array<PackDetector, 5> kDetectors = {{
      {"social insurance numbers (NIR)", &fr_social_insurance_numbers},
      {"company numbers (SIREN, SIRET)", &fr_company_numbers},
      {"VAT numbers", &fr_vat_numbers},
      {"tax numbers (num\u00e9ro fiscal)", &fr_tax_numbers},
      {"telephone numbers", &fr_telephone_numbers},
  }};
  return kDetectors;
}

}  // namespace quillet
