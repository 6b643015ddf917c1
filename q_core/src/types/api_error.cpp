/*
 * Turns errors into names and one-line descriptions. The three name tables are read by the index
 * of the alternative held; describe puts the fields of the held error in brackets after its name,
 * calling refusal_name or network_refusal_name and numbers_of for the two errors that carry a
 * nested refusal. The small functions at the end build errors from a reason, moving their
 * arguments in.
 */
#include "types/api_error.h"

#include "types/refusal_fields.h"

#include <array>

namespace quillet {
namespace {

// An entry's position must equal the index of its alternative in the error variant, so a new
// alternative needs its name at the same place. A name too few leaves an empty string at the end
// of the array, with no compile error.
constexpr std::array<std::string_view, 28> kApiErrorNames = {
    "notImplemented", "invalidSession", "invalidHandle", "stalePayload", "vaultLocked",
    "providerUnavailable", "openSuggestions", "inputRefused", "notFound", "vaultAbsent",
    "vaultAlreadyExists", "storageRefused", "vaultChangedElsewhere", "sessionChangedElsewhere",
    "storagePermissionsKept", "documentRefused", "badSpan", "unknownToken", "nothingToSend",
    "payloadRefused", "sessionWithoutItsDocument", "networkRefused", "unsupportedKdfParameters",
    "trailingVaultData", "vaultAuthenticationFailed", "payloadAlreadySent", "vaultRequired",
    "betweenColumns"};

constexpr std::array<std::string_view, 13> kRefusalNames = {
    "scannedPdfNoTextLayer", "encryptedPdf", "unsupportedEncoding", "unreadableStructure",
    "malformedDocument", "documentTooLarge", "tooManyPages", "textTooLarge",
    "compressionBomb", "tooManyParts", "tookTooLong", "emptyDocument", "textInDisplayForms"};

constexpr std::array<std::string_view, 10> kNetworkRefusalNames = {
    "notConnected", "vaultLocked", "insecureUrl", "redirected", "badStatus",
    "timeout", "responseTooLarge", "payloadTooLarge", "unreadable", "unreachable"};

// Joins the field values in the order refusal_fields gives them, without their names: 120 and 100
// become "120, 100", and no fields give an empty string.
std::string numbers_of(const Refusal& r) {
  std::string out;
  for (const RefusalField& field : refusal_fields(r)) {
    if (!out.empty()) out.append(", ");
    out.append(std::to_string(field.value));
  }
  return out;
}

// Alternatives not named here add no numbers, so a new one that carries some is printed without
// them until it gets a branch.
std::string numbers_of(const NetworkRefusal& r) {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, network_refusal::Redirected> ||
                      std::is_same_v<T, network_refusal::BadStatus>)
          return std::to_string(v.status);
        else if constexpr (std::is_same_v<T, network_refusal::Timeout>) return std::to_string(v.millis);
        else if constexpr (std::is_same_v<T, network_refusal::ResponseTooLarge>)
          return std::to_string(v.limit_kib);
        else if constexpr (std::is_same_v<T, network_refusal::PayloadTooLarge>)
          return std::to_string(v.kib) + ", " + std::to_string(v.limit_kib);
        else return {};
      },
      r);
}

// Holds for errors whose reason is text. DocumentRefused and NetworkRefused have a member of the
// same name that is itself a refusal, so they fail this test and reach their own branches in
// describe.
template <class T>
concept HasReasonText = requires(const T& t) {
  { t.reason } -> std::convertible_to<const std::string&>;
};

}  // namespace

std::string_view ApiError::variant_name() const { return kApiErrorNames[value_.index()]; }
std::string_view refusal_name(const Refusal& r) { return kRefusalNames[r.index()]; }
std::string_view network_refusal_name(const NetworkRefusal& r) { return kNetworkRefusalNames[r.index()]; }

std::string ApiError::describe() const {
  // Built by appending: GCC 12 warns falsely on `"(" + std::string` at -O3.
  std::string fields;
  std::visit(
      [&fields](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (HasReasonText<T>) {
          fields = v.reason;
        } else if constexpr (std::is_same_v<T, api_error::ProviderUnavailable>) {
          fields = v.provider;
        } else if constexpr (std::is_same_v<T, api_error::StalePayload>) {
          fields = std::to_string(v.expected);
          fields.append(", ").append(std::to_string(v.got));
        } else if constexpr (std::is_same_v<T, api_error::OpenSuggestions>) {
          fields = std::to_string(v.count);
        } else if constexpr (std::is_same_v<T, api_error::DocumentRefused>) {
          fields.append(refusal_name(v.reason)).append("(").append(numbers_of(v.reason));
          fields.append("), ").append(v.detail);
        } else if constexpr (std::is_same_v<T, api_error::NetworkRefused>) {
          // A payload of 900 KiB against a limit of 512 with detail "x" gives
          // "payloadTooLarge(900, 512), x"; without numbers the inner brackets stay empty, and
          // without detail the comma still stands.
          fields.append(network_refusal_name(v.reason)).append("(").append(numbers_of(v.reason));
          fields.append("), ").append(v.detail);
        }
      },
      value_);
  std::string out(variant_name());
  // Decided by the type, not by the text gathered: an error with an empty reason still prints
  // "notFound()", while a type without data members prints its name alone.
  const bool has_fields = std::visit(
      [](const auto& v) { return !std::is_empty_v<std::decay_t<decltype(v)>>; }, value_);
  if (has_fields) out.append("(").append(fields).append(")");
  return out;
}

ApiError storage_refused(std::string reason) { return api_error::StorageRefused{std::move(reason)}; }
ApiError storage_permissions_kept(std::string reason) {
  return api_error::StoragePermissionsKept{std::move(reason)};
}
ApiError input_refused(std::string reason) { return api_error::InputRefused{std::move(reason)}; }
ApiError not_found(std::string reason) { return api_error::NotFound{std::move(reason)}; }
ApiError bad_span(std::string reason) { return api_error::BadSpan{std::move(reason)}; }
ApiError payload_refused(std::string reason) { return api_error::PayloadRefused{std::move(reason)}; }
ApiError document_refused(Refusal reason, std::string detail) {
  return api_error::DocumentRefused{std::move(reason), std::move(detail)};
}
ApiError network_refused(NetworkRefusal reason, std::string detail) {
  return api_error::NetworkRefused{std::move(reason), std::move(detail)};
}

}  // namespace quillet
