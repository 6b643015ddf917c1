// French identifiers by their published checks, and the French pack's
// detectors in the order of its detector table.
#pragma once

#include "scanner/language_pack.h"
#include "scanner/packs/identifier_check.h"

#include <span>

namespace quillet {

std::optional<CheckHit> check_nir(const IdCandidate& candidate);
std::optional<CheckHit> check_siren_siret(const IdCandidate& candidate);
std::optional<CheckHit> check_fr_vat(const IdCandidate& candidate);
std::optional<CheckHit> check_numero_fiscal(const IdCandidate& candidate);
std::optional<CheckHit> check_fr_phone(const IdCandidate& candidate);

void fr_social_insurance_numbers(const std::vector<WordSpan>& words, std::vector<ScanHit>& hits);
void fr_company_numbers(const std::vector<WordSpan>& words, std::vector<ScanHit>& hits);
void fr_vat_numbers(const std::vector<WordSpan>& words, std::vector<ScanHit>& hits);
void fr_tax_numbers(const std::vector<WordSpan>& words, std::vector<ScanHit>& hits);
void fr_telephone_numbers(const std::vector<WordSpan>& words, std::vector<ScanHit>& hits);

std::span<const PackDetector> french_pack_detectors();

}  // namespace quillet
