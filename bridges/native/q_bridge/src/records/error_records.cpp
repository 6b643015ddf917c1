/*
 * Turns the core's errors and refusals into wire fields, and reads a Refusal back. ApiError and
 * NetworkRefusal go through put_sealed, which writes the variant's index and then lets std::visit
 * choose the put_fields overload for the variant held. Two of those overloads call the exported
 * encoders again, so a nested refusal lands in place with a tag of its own. A Refusal takes
 * another path: refusal_tag and refusal_fields on the way out, a table of readers indexed by tag
 * on the way in.
 */
#include "records/error_records.h"

#include "types/refusal_fields.h"

#include <array>
#include <cstddef>
#include <utility>

namespace quillet {
namespace {

// The fields of each variant that carries some; the others are their tag alone.
template <class Variant>
void put_fields(WireSerializer&, const Variant&) {}

// A plain overload wins over the empty template above. A variant that gains fields needs an
// overload here, because without one the template still compiles and writes the tag alone.
void put_fields(WireSerializer& out, const network_refusal::Redirected& r) { out.put_u32(r.status); }
void put_fields(WireSerializer& out, const network_refusal::BadStatus& r) { out.put_u32(r.status); }
void put_fields(WireSerializer& out, const network_refusal::Timeout& r) { out.put_u32(r.millis); }
void put_fields(WireSerializer& out, const network_refusal::ResponseTooLarge& r) { out.put_u32(r.limit_kib); }
void put_fields(WireSerializer& out, const network_refusal::PayloadTooLarge& r) {
  out.put_u32(r.kib);
  out.put_u32(r.limit_kib);
}

// Both numbers are u32, so a reader that took them in the other order would notice nothing;
// expected goes first.
void put_fields(WireSerializer& out, const api_error::StalePayload& e) {
  out.put_u32(e.expected);
  out.put_u32(e.got);
}
void put_fields(WireSerializer& out, const api_error::ProviderUnavailable& e) { out.put_string(e.provider); }
void put_fields(WireSerializer& out, const api_error::OpenSuggestions& e) { out.put_u32(e.count); }
void put_fields(WireSerializer& out, const api_error::InputRefused& e) { out.put_string(e.reason); }
void put_fields(WireSerializer& out, const api_error::NotFound& e) { out.put_string(e.reason); }
void put_fields(WireSerializer& out, const api_error::StorageRefused& e) { out.put_string(e.reason); }
void put_fields(WireSerializer& out, const api_error::StoragePermissionsKept& e) { out.put_string(e.reason); }
// The nested refusal brings its own tag and fields, and the detail text follows directly after
// them.
void put_fields(WireSerializer& out, const api_error::DocumentRefused& e) {
  encode_refusal(out, e.reason);
  out.put_string(e.detail);
}
void put_fields(WireSerializer& out, const api_error::BadSpan& e) { out.put_string(e.reason); }
void put_fields(WireSerializer& out, const api_error::PayloadRefused& e) { out.put_string(e.reason); }
void put_fields(WireSerializer& out, const api_error::SessionWithoutItsDocument& e) { out.put_string(e.reason); }
void put_fields(WireSerializer& out, const api_error::NetworkRefused& e) {
  encode_network_refusal(out, e.reason);
  out.put_string(e.detail);
}
void put_fields(WireSerializer& out, const api_error::UnsupportedKdfParameters& e) { out.put_string(e.reason); }

// Overloads of put_fields must stand above this template: argument-dependent lookup does not
// search the unnamed namespace, so a later one would be passed over for the empty template.
template <class Sealed>
void put_sealed(WireSerializer& out, const Sealed& value) {
  // The index is the place of the alternative in the variant's type list, so reordering that list
  // changes the wire.
  out.put_tag(static_cast<std::int32_t>(value.index()));
  std::visit([&](const auto& variant) { put_fields(out, variant); }, value);
}

// Every refusal field is a u32, read in declaration order.
template <class Variant>
Variant read_refusal_fields(WireDeserializer& in) {
  // Two fields are tried before one because an aggregate with two fields also accepts a single
  // initializer; the other order would read one number and leave the second in the stream.
  if constexpr (requires { Variant{0u, 0u}; }) {
    // Braces fix the evaluation order from left to right, so the first number read becomes the
    // first field. Parentheses would not promise that.
    return Variant{in.read_u32(), in.read_u32()};
  } else if constexpr (requires { Variant{0u}; }) {
    return Variant{in.read_u32()};
  } else {
    return Variant{};
  }
}

// Builds one reader per alternative, in index order, so tag 2 calls readers[2], which reads the
// fields of alternative 2. The table grows with the variant by itself.
template <std::size_t... I>
Refusal read_refusal_variant(WireDeserializer& in, std::size_t tag, std::index_sequence<I...>) {
  using Reader = Refusal (*)(WireDeserializer&);
  static constexpr std::array<Reader, sizeof...(I)> readers = {
      [](WireDeserializer& d) -> Refusal {
        return read_refusal_fields<std::variant_alternative_t<I, Refusal>>(d);
      }...};
  // The lookup has no bounds check; decode_refusal has to turn away a bad tag first.
  return readers[tag](in);
}

}  // namespace

void encode_api_error(WireSerializer& out, const ApiError& error) { put_sealed(out, error.value()); }

// The tag written here must equal the alternative's index and the fields must come in declaration
// order, since decode_refusal relies on both.
void encode_refusal(WireSerializer& out, const Refusal& refusal) {
  out.put_tag(static_cast<std::int32_t>(refusal_tag(refusal)));
  for (const auto& field : refusal_fields(refusal)) out.put_u32(field.value);
}

void encode_network_refusal(WireSerializer& out, const NetworkRefusal& refusal) { put_sealed(out, refusal); }

Refusal decode_refusal(WireDeserializer& in) {
  constexpr auto count = std::variant_size_v<Refusal>;
  const std::int32_t tag = in.read_tag("Refusal", static_cast<std::int32_t>(count));
  // Has to come before the table lookup, which a refused tag could index out of bounds.
  if (in.failed()) return Refusal{};
  return read_refusal_variant(in, static_cast<std::size_t>(tag), std::make_index_sequence<count>{});
}

}  // namespace quillet
