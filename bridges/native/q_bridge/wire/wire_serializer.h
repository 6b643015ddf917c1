// WireSerializer: appends values in the bridge's byte encoding, shared by the
// library (reply values) and the app (call arguments). Little-endian, no
// alignment or padding, no type markers: reader and writer agree on the
// sequence of types. Composite values (lists, optionals, enums, sealed types,
// records) are built from these primitives by each type's encode function.
//
// By default it writes into a growable buffer of its own, whose bytes `take`
// gives up. Given an output, it writes through that instead: the app counts a
// call's arguments first and then writes them into the library's buffer.
#pragma once

#include "wire_bytes.h"
#include "wire_output.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace quillet {

class WireSerializer {
public:
  WireSerializer() = default;
  // Writes through `out`, which must outlive the serializer.
  explicit WireSerializer(WireOutput& out) : given_(&out) {}

  void put_bool(bool value);
  void put_byte(std::uint8_t value);
  void put_i32(std::int32_t value);
  void put_u32(std::uint32_t value);
  void put_u64(std::uint64_t value);
  // i32 byte count, then the UTF-8 bytes; the text is written as given.
  void put_string(std::string_view text);
  // A UTF-16 text as a String: its UTF-8 size counted first, then its bytes
  // written straight into the output; an unpaired surrogate becomes U+FFFD.
  void put_utf16(std::u16string_view units);
  // i32 count, then the bytes.
  void put_bytes(std::span<const std::byte> bytes);
  // The i32 count of a string, byte list or list. A count beyond the i32
  // range cannot be written. Into the serializer's own buffer that is a
  // defect of the caller: std::length_error. Through a given output nothing
  // is written and the serializer is marked too large; whoever gave the
  // output refuses the message.
  void put_count(std::size_t count);
  // An enum as its index in declaration order; a sealed type's tag likewise.
  void put_enum(std::int32_t index) { put_i32(index); }
  void put_tag(std::int32_t tag) { put_i32(tag); }
  void put_presence(bool present) { put_bool(present); }

  template <class Items, class PutItem>
  void put_list(const Items& items, PutItem&& put_item) {
    put_count(items.size());
    for (const auto& item : items) put_item(item);
  }

  template <class T, class PutValue>
  void put_optional(const std::optional<T>& value, PutValue&& put_value) {
    put_presence(value.has_value());
    if (value) put_value(*value);
  }

  // A count went beyond the i32 range while writing through a given output.
  bool too_large() const { return too_large_; }

  // The serializer's own buffer; empty when it writes through an output.
  std::span<const std::byte> bytes() const { return own_.bytes(); }
  // The finished bytes, exactly what was written, in one block of that size.
  WireBytes take() { return own_.release(); }

private:
  void put_raw(const void* data, std::size_t size);
  // Room for the next `size` bytes, or null when the output keeps none.
  std::byte* extend(std::size_t size) { return given_ ? given_->extend(size) : own_.extend(size); }

  WireBuffer own_;
  WireOutput* given_ = nullptr;
  bool too_large_ = false;
};

}  // namespace quillet
