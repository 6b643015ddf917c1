/*
 * Checks the error type that carries one of many variants: its numeric tag and name, equality, and
 * its printed form. Some variants hold a nested refusal with a numbering of its own, and
 * comparison and printing both reach into it. Tests build errors either from a variant directly or
 * through helpers such as document_refused.
 */
#include "types/api_error.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

TEST(ApiError, EachVariantHasItsFixedTag) {
  struct Case {
    ApiError error;
    std::uint32_t tag;
    std::string_view name;
  };
  // The numbers are written out so that reordering the variants cannot shift them unnoticed. The
  // table is a sample: TrailingVaultData, used further down, has no row.
  const Case cases[] = {
      {api_error::NotImplemented{}, 0, "notImplemented"},
      {api_error::InvalidSession{}, 1, "invalidSession"},
      {api_error::StalePayload{3, 2}, 3, "stalePayload"},
      {api_error::VaultLocked{}, 4, "vaultLocked"},
      {input_refused("x"), 7, "inputRefused"},
      {api_error::VaultAbsent{}, 9, "vaultAbsent"},
      {storage_refused("vault: no"), 11, "storageRefused"},
      {storage_permissions_kept("vault: no"), 14, "storagePermissionsKept"},
      {document_refused(refusal::EncryptedPdf{}, ""), 15, "documentRefused"},
      {bad_span("offset"), 16, "badSpan"},
      {payload_refused("p"), 19, "payloadRefused"},
      {network_refused(network_refusal::Timeout{120000}, "t"), 21, "networkRefused"},
      {api_error::UnsupportedKdfParameters{"k"}, 22, "unsupportedKdfParameters"},
      {api_error::VaultAuthenticationFailed{}, 24, "vaultAuthenticationFailed"},
      {api_error::BetweenColumns{}, 27, "betweenColumns"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    EXPECT_EQ(c.error.tag(), c.tag);
    EXPECT_EQ(c.error.variant_name(), c.name);
  }
}

TEST(ApiError, NestedRefusalsKeepTheirTags) {
  // Each family counts from 0 separately. Tag 0 means NotImplemented, ScannedPdfNoTextLayer or
  // NotConnected, depending on the family, so a nested tag means nothing without its outer
  // variant.
  EXPECT_EQ(refusal_tag(refusal::ScannedPdfNoTextLayer{1}), 0u);
  EXPECT_EQ(refusal_tag(refusal::TextInDisplayForms{40}), 12u);
  EXPECT_EQ(network_refusal_tag(network_refusal::NotConnected{}), 0u);
  EXPECT_EQ(network_refusal_tag(network_refusal::Unreachable{}), 9u);
  EXPECT_EQ(refusal_name(refusal::TookTooLong{20000}), "tookTooLong");
}

TEST(ApiError, CopiesCompareDeeply) {
  const ApiError original = document_refused(refusal::TooManyPages{2001, 2000}, "too many pages");
  ApiError copy = original;
  EXPECT_EQ(copy, original);

  struct Case {
    const char* name;
    ApiError other;
  };
  // The first three rows differ from the original in one respect each: 2002 instead of 2001 pages,
  // another nested refusal with the same detail, or a detail that differs only in the case of its
  // first letter.
  const Case different[] = {
      {"another refusal number", document_refused(refusal::TooManyPages{2002, 2000}, "too many pages")},
      {"another refusal", document_refused(refusal::TextTooLarge{4}, "too many pages")},
      {"another detail", document_refused(refusal::TooManyPages{2001, 2000}, "Too many pages")},
      {"another variant", api_error::VaultLocked{}},
  };
  for (const auto& c : different) {
    SCOPED_TRACE(c.name);
    EXPECT_NE(c.other, original);
  }
  // Two errors built separately must be equal too, even with a zero status and an empty detail.
  EXPECT_EQ(ApiError(network_refused(network_refusal::Redirected{0}, "")),
            ApiError(network_refused(network_refusal::Redirected{0}, "")));
  // The same two numbers in swapped order are unequal, so fields are compared by position.
  EXPECT_NE(ApiError(api_error::StalePayload{1, 2}), ApiError(api_error::StalePayload{2, 1}));
}

TEST(ApiError, DescribeNamesVariantAndFields) {
  EXPECT_EQ(storage_refused("vault: is a directory").describe(), "storageRefused(vault: is a directory)");
  // The nested refusal is printed with its own brackets, then the detail follows. A variant
  // without fields, as in the last check, prints no brackets at all.
  EXPECT_EQ(document_refused(refusal::DocumentTooLarge{26, 25}, "d").describe(),
            "documentRefused(documentTooLarge(26, 25), d)");
  EXPECT_EQ(ApiError(api_error::TrailingVaultData{}).describe(), "trailingVaultData");
}

}  // namespace
}  // namespace quillet
