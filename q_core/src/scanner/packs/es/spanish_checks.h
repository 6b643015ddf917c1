// Spanish identifiers by their published checks, and the Spanish pack's
// detectors in the order of its detector table.
#pragma once

#include "scanner/language_pack.h"
#include "scanner/packs/identifier_check.h"

#include <span>
#include <string_view>

namespace quillet {

std::optional<CheckHit> check_dni_nie(const IdCandidate& candidate);
std::optional<CheckHit> check_cif(const IdCandidate& candidate);
std::optional<CheckHit> check_es_vat(const IdCandidate& candidate);
std::optional<CheckHit> check_seguridad_social(const IdCandidate& candidate);
std::optional<CheckHit> check_es_phone(const IdCandidate& candidate);

// A letter, seven digits and a control that the first letter allows.
bool cif_control_ok(std::string_view text);

void es_identity_numbers(const std::vector<WordSpan>& words, std::vector<ScanHit>& hits);
void es_company_tax_numbers(const std::vector<WordSpan>& words, std::vector<ScanHit>& hits);
void es_vat_numbers(const std::vector<WordSpan>& words, std::vector<ScanHit>& hits);
void es_social_security_numbers(const std::vector<WordSpan>& words, std::vector<ScanHit>& hits);
void es_telephone_numbers(const std::vector<WordSpan>& words, std::vector<ScanHit>& hits);

std::span<const PackDetector> spanish_pack_detectors();

}  // namespace quillet
