// WireSerializer: appends values in the bridge's byte encoding, shared by the
// library (reply values) and the app (call arguments). Little-endian, no
// alignment or padding, no type markers: reader and writer agree on the
// sequence of types. Composite values (lists, optionals, enums, sealed types,
// records) are built from these primitives by each type's encode function.
#pragma once

#include "wire_bytes.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace quillet {

class WireSerializer {
public:
  void put_bool(bool value);
  void put_byte(std::uint8_t value);
  void put_i32(std::int32_t value);
  void put_u32(std::uint32_t value);
  void put_u64(std::uint64_t value);
  // i32 byte count, then the UTF-8 bytes; the text is written as given.
  void put_string(std::string_view text);
  // i32 count, then the bytes.
  void put_bytes(std::span<const std::byte> bytes);
  // The i32 count of a string, byte list or list. A count beyond the i32
  // range cannot be written: std::length_error, a defect of the caller.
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

  std::span<const std::byte> bytes() const { return out_.bytes(); }
  // The finished bytes, exactly what was written, in one block of that size.
  WireBytes take() { return out_.release(); }

private:
  void put_raw(const void* data, std::size_t size);

  WireBuffer out_;
};

}  // namespace quillet
