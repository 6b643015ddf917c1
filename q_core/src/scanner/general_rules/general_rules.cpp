/*
 * Runs the finders one after another over the same text, with one shared vector collecting the
 * hits. The result is grouped by rule, so positions can jump back towards the start of the text
 * where one rule's hits give way to the next's.
 */
#include "scanner/general_rules/general_rules.h"

#include "scanner/general_rules/email.h"
#include "scanner/general_rules/iban.h"
#include "scanner/general_rules/national_identity.h"
#include "scanner/general_rules/payment_card.h"
#include "scanner/general_rules/social_insurance.h"
#include "scanner/general_rules/tax_identification.h"
#include "scanner/general_rules/telephone.h"

namespace quillet {

std::vector<ScanHit> scan_general_rules(std::string_view text) {
  std::vector<ScanHit> hits;
  scan_general_rules(text, hits);
  return hits;
}

void scan_general_rules(std::string_view text, std::vector<ScanHit>& hits) {
  find_ibans(text, hits);
  find_email_addresses(text, hits);
  find_social_insurance_numbers(text, hits);
  find_national_identity_numbers(text, hits);
  find_tax_identification_numbers(text, hits);
  find_payment_cards(text, hits);
  find_telephone_numbers(text, hits);
}

}  // namespace quillet
