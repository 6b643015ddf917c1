// ApiError: the one error vocabulary of the core and of the bridge.
//
// Errors raised deep in storage, a document reader or an HTTP client have the
// same form as those an operation raises itself, so they are passed on as they
// are. Each of the three sealed types is a std::variant whose alternatives stand
// in wire tag order: index() is the tag.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <variant>

namespace quillet {

// Why a document was not read. Every field is a u32.
namespace refusal {
// First alternative of Refusal, so a default constructed Refusal is this one with pages 0; a
// DocumentRefused built without a reason carries it too.
struct ScannedPdfNoTextLayer { std::uint32_t pages = 0; bool operator==(const ScannedPdfNoTextLayer&) const = default; };
struct EncryptedPdf { bool operator==(const EncryptedPdf&) const = default; };
// Both fields have the same type, so a positional initializer with the two swapped still compiles:
// {3, 40} is page 3 with 40 percent.
struct UnsupportedEncoding { std::uint32_t page = 0; std::uint32_t readable_percent = 0; bool operator==(const UnsupportedEncoding&) const = default; };
struct UnreadableStructure { std::uint32_t page = 0; bool operator==(const UnreadableStructure&) const = default; };
struct MalformedDocument { bool operator==(const MalformedDocument&) const = default; };
// The measured size comes first and the limit second, both in the same unit.
struct DocumentTooLarge { std::uint32_t mib = 0; std::uint32_t limit_mib = 0; bool operator==(const DocumentTooLarge&) const = default; };
struct TooManyPages { std::uint32_t pages = 0; std::uint32_t limit = 0; bool operator==(const TooManyPages&) const = default; };
// Carries only the limit, not the size reached, unlike DocumentTooLarge.
struct TextTooLarge { std::uint32_t limit_mib = 0; bool operator==(const TextTooLarge&) const = default; };
struct CompressionBomb { std::uint32_t ratio = 0; bool operator==(const CompressionBomb&) const = default; };
struct TooManyParts { std::uint32_t parts = 0; std::uint32_t limit = 0; bool operator==(const TooManyParts&) const = default; };
struct TookTooLong { std::uint32_t millis = 0; bool operator==(const TookTooLong&) const = default; };
// Has no number to report, so refusal_fields gives an empty list for it.
struct EmptyDocument { bool operator==(const EmptyDocument&) const = default; };
struct TextInDisplayForms { std::uint32_t percent = 0; bool operator==(const TextInDisplayForms&) const = default; };
}  // namespace refusal

using Refusal = std::variant<
    refusal::ScannedPdfNoTextLayer, refusal::EncryptedPdf, refusal::UnsupportedEncoding,
    refusal::UnreadableStructure, refusal::MalformedDocument, refusal::DocumentTooLarge,
    refusal::TooManyPages, refusal::TextTooLarge, refusal::CompressionBomb,
    refusal::TooManyParts, refusal::TookTooLong, refusal::EmptyDocument,
    refusal::TextInDisplayForms>;

// Why a request to an AI provider was refused or failed. Every field is a u32.
namespace network_refusal {
struct NotConnected { bool operator==(const NotConnected&) const = default; };
// A different type from api_error::VaultLocked: this one is tag 1 inside a NetworkRefused, the
// other is tag 4 of ApiError itself. Code that looks for a locked vault has to test for both.
struct VaultLocked { bool operator==(const VaultLocked&) const = default; };
struct InsecureUrl { bool operator==(const InsecureUrl&) const = default; };
// Equality looks at the variant before the number, so Redirected{302} and BadStatus{302} are not
// equal.
struct Redirected { std::uint32_t status = 0; bool operator==(const Redirected&) const = default; };
struct BadStatus { std::uint32_t status = 0; bool operator==(const BadStatus&) const = default; };
struct Timeout { std::uint32_t millis = 0; bool operator==(const Timeout&) const = default; };
struct ResponseTooLarge { std::uint32_t limit_kib = 0; bool operator==(const ResponseTooLarge&) const = default; };
struct PayloadTooLarge { std::uint32_t kib = 0; std::uint32_t limit_kib = 0; bool operator==(const PayloadTooLarge&) const = default; };
struct Unreadable { bool operator==(const Unreadable&) const = default; };
struct Unreachable { bool operator==(const Unreachable&) const = default; };
}  // namespace network_refusal

using NetworkRefusal = std::variant<
    network_refusal::NotConnected, network_refusal::VaultLocked, network_refusal::InsecureUrl,
    network_refusal::Redirected, network_refusal::BadStatus, network_refusal::Timeout,
    network_refusal::ResponseTooLarge, network_refusal::PayloadTooLarge,
    network_refusal::Unreadable, network_refusal::Unreachable>;

// The 28 variants of ApiError, in tag order 0..27.
namespace api_error {
struct NotImplemented { bool operator==(const NotImplemented&) const = default; };
struct InvalidSession { bool operator==(const InvalidSession&) const = default; };
struct InvalidHandle { bool operator==(const InvalidHandle&) const = default; };
// Expected stands before got; both are u32, so swapped arguments would compile and report the
// mismatch the wrong way round.
struct StalePayload { std::uint32_t expected = 0; std::uint32_t got = 0; bool operator==(const StalePayload&) const = default; };
struct VaultLocked { bool operator==(const VaultLocked&) const = default; };
struct ProviderUnavailable { std::string provider; bool operator==(const ProviderUnavailable&) const = default; };
struct OpenSuggestions { std::uint32_t count = 0; bool operator==(const OpenSuggestions&) const = default; };
// The text alone does not identify an error: InputRefused and NotFound with the same reason have
// different tags and compare unequal.
struct InputRefused { std::string reason; bool operator==(const InputRefused&) const = default; };
struct NotFound { std::string reason; bool operator==(const NotFound&) const = default; };
struct VaultAbsent { bool operator==(const VaultAbsent&) const = default; };
struct VaultAlreadyExists { bool operator==(const VaultAlreadyExists&) const = default; };
// The reason raised by the storage code starts with the label of the file, put together by
// storage_reason.
struct StorageRefused { std::string reason; bool operator==(const StorageRefused&) const = default; };
struct VaultChangedElsewhere { bool operator==(const VaultChangedElsewhere&) const = default; };
struct SessionChangedElsewhere { bool operator==(const SessionChangedElsewhere&) const = default; };
// write_atomic reports this instead of StorageRefused when permission is denied while the
// temporary file is cleared or created. Other storage failures there stay StorageRefused, so a
// caller can tell the two apart by tag.
struct StoragePermissionsKept { std::string reason; bool operator==(const StoragePermissionsKept&) const = default; };
// Holds a second variant with its own numbering, plus a text. Two of them are equal only when the
// nested variant, its numbers and the detail all match.
struct DocumentRefused { Refusal reason; std::string detail; bool operator==(const DocumentRefused&) const = default; };
struct BadSpan { std::string reason; bool operator==(const BadSpan&) const = default; };
struct UnknownToken { bool operator==(const UnknownToken&) const = default; };
struct NothingToSend { bool operator==(const NothingToSend&) const = default; };
// delete_session_file also raises this when a session file cannot be removed.
struct PayloadRefused { std::string reason; bool operator==(const PayloadRefused&) const = default; };
struct SessionWithoutItsDocument { std::string reason; bool operator==(const SessionWithoutItsDocument&) const = default; };
// Built like DocumentRefused, but its nested tag counts within NetworkRefusal.
struct NetworkRefused { NetworkRefusal reason; std::string detail; bool operator==(const NetworkRefused&) const = default; };
struct UnsupportedKdfParameters { std::string reason; bool operator==(const UnsupportedKdfParameters&) const = default; };
struct TrailingVaultData { bool operator==(const TrailingVaultData&) const = default; };
struct VaultAuthenticationFailed { bool operator==(const VaultAuthenticationFailed&) const = default; };
struct PayloadAlreadySent { bool operator==(const PayloadAlreadySent&) const = default; };
struct VaultRequired { bool operator==(const VaultRequired&) const = default; };
// Holds the last tag, 27. A new variant goes after it here and at the end of ApiErrorValue, since
// an insertion further up would shift every later tag.
struct BetweenColumns { bool operator==(const BetweenColumns&) const = default; };
}  // namespace api_error

using ApiErrorValue = std::variant<
    api_error::NotImplemented, api_error::InvalidSession, api_error::InvalidHandle,
    api_error::StalePayload, api_error::VaultLocked, api_error::ProviderUnavailable,
    api_error::OpenSuggestions, api_error::InputRefused, api_error::NotFound,
    api_error::VaultAbsent, api_error::VaultAlreadyExists, api_error::StorageRefused,
    api_error::VaultChangedElsewhere, api_error::SessionChangedElsewhere,
    api_error::StoragePermissionsKept, api_error::DocumentRefused, api_error::BadSpan,
    api_error::UnknownToken, api_error::NothingToSend, api_error::PayloadRefused,
    api_error::SessionWithoutItsDocument, api_error::NetworkRefused,
    api_error::UnsupportedKdfParameters, api_error::TrailingVaultData,
    api_error::VaultAuthenticationFailed, api_error::PayloadAlreadySent,
    api_error::VaultRequired, api_error::BetweenColumns>;

// The size catches an added or dropped alternative, but not two that changed places; their tags
// would change and this would still compile.
static_assert(std::variant_size_v<ApiErrorValue> == 28);
static_assert(std::variant_size_v<Refusal> == 13);
static_assert(std::variant_size_v<NetworkRefusal> == 10);

// Wraps exactly one alternative of ApiErrorValue. There is no default constructor, so an error
// cannot be made without saying which one it is.
class ApiError {
public:
  // Lets a function return or pass an alternative such as api_error::VaultAbsent{} where an
  // ApiError is wanted. The constraint keeps this template away from an ApiError argument; without
  // it, copying a non-const ApiError would pick this overload over the copy constructor and try to
  // build the variant from the wrapper.
  template <class V>
    requires std::is_constructible_v<ApiErrorValue, V&&>
  ApiError(V&& v) : value_(std::forward<V>(v)) {}  // NOLINT: a variant converts implicitly

  // Counts from 0 in the order of ApiErrorValue: StorageRefused gives 11, StoragePermissionsKept
  // 14.
  std::uint32_t tag() const { return static_cast<std::uint32_t>(value_.index()); }
  const ApiErrorValue& value() const { return value_; }

  // V must be an alternative of ApiErrorValue itself. A nested reason does not compile here; fetch
  // the DocumentRefused or NetworkRefused first and test its reason.
  template <class V> bool is() const { return std::holds_alternative<V>(value_); }
  // Null when another variant is held. The pointer leads into this object, so it must not outlive
  // it or be kept across an assignment.
  template <class V> const V* get_if() const { return std::get_if<V>(&value_); }

  // Fields compare deeply: texts byte for byte, nested refusals by variant and numbers.
  bool operator==(const ApiError&) const = default;

  // The variant's wire name ("storageRefused") and, for tests and logs of
  // defects, the variant with its fields in one line.
  std::string_view variant_name() const;
  std::string describe() const;

private:
  ApiErrorValue value_;
};

// A failed Result can be returned as it is where the value type is the same; where it differs, the
// error is moved out and wrapped again with fail, as read_session_file does.
template <class T>
using Result = std::expected<T, ApiError>;

// Shorthands for the variants the core raises most.
inline std::unexpected<ApiError> fail(ApiError e) { return std::unexpected<ApiError>(std::move(e)); }
ApiError storage_refused(std::string reason);
ApiError storage_permissions_kept(std::string reason);
ApiError input_refused(std::string reason);
ApiError not_found(std::string reason);
ApiError bad_span(std::string reason);
ApiError payload_refused(std::string reason);
// The reason may be given as a bare alternative, such as refusal::EmptyDocument{}, which converts
// to Refusal.
ApiError document_refused(Refusal reason, std::string detail);
ApiError network_refused(NetworkRefusal reason, std::string detail);

std::string_view refusal_name(const Refusal& r);
std::string_view network_refusal_name(const NetworkRefusal& r);
// Independent of ApiError::tag: a DocumentRefused holding TooManyPages has tag 15 outside and 6
// here.
inline std::uint32_t refusal_tag(const Refusal& r) { return static_cast<std::uint32_t>(r.index()); }
// Likewise, a NetworkRefused holding Timeout has tag 21 outside and 5 here.
inline std::uint32_t network_refusal_tag(const NetworkRefusal& r) { return static_cast<std::uint32_t>(r.index()); }

}  // namespace quillet
