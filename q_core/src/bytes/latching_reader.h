// The reading side of a stored record (vault contents, session records): a
// cursor that latches the first failure. After it every read gives an empty
// value and consumes nothing, so a decoder reads straight through and reports
// the first failure in reading order. Loops over counts stop at ok().
#pragma once

#include "types/api_error.h"
#include "types/kinds.h"
#include "bytes/stored_bytes.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

class LatchingReader {
public:
  // `truncated` is the format's failure for a read past the end; the UTF-8
  // reason its sentence for a text that is not UTF-8.
  LatchingReader(std::span<const std::byte> bytes, ApiError truncated, std::string not_utf8_reason);

  bool ok() const { return !error_.has_value(); }
  // Keeps `e` unless a failure is already latched.
  void refuse(ApiError e);
  void refuse(std::string payload_reason) { refuse(payload_refused(std::move(payload_reason))); }
  // The latched failure, if any; the reader is spent afterwards.
  std::optional<ApiError> take_error() { return std::move(error_); }

  std::uint8_t u8();
  std::uint16_t u16();
  std::uint32_t u32();
  std::uint64_t u64();
  bool flag();  // 0 false, any other byte true
  // A list count, refused as truncation when the remaining bytes cannot hold
  // that many items of at least `min_item_size` bytes.
  std::uint32_t count(std::size_t min_item_size);
  std::span<const std::byte> take(std::size_t n);
  std::span<const std::byte> blob();  // u32 length, then the bytes
  std::string text();                 // a blob that must be UTF-8
  std::optional<std::string> optional_text();
  std::vector<std::string> texts();
  // A stored kind code; an unknown one is refused naming it.
  Kind kind();
  // Codes 1..`known` stand for the enumeration's values in their order;
  // another is refused as "<what> (<code>) this build does not know".
  template <class Enum>
  Enum indexed_code(std::uint8_t known, std::string_view what) {
    const std::uint8_t code = u8();
    if (!ok()) return Enum{};
    if (code >= 1 && code <= known) return static_cast<Enum>(code - 1);
    refuse_unknown(what, code);
    return Enum{};
  }
  void refuse_unknown(std::string_view what, std::uint8_t code);

  // Reads a list item by item; nothing is reserved from the stored count.
  template <class ReadItem>
  void each(std::size_t min_item_size, ReadItem&& read_item) {
    for (std::uint32_t n = count(min_item_size); ok() && n > 0; --n) read_item();
  }

  template <class Item, class ReadItem>
  std::vector<Item> items(std::size_t min_item_size, ReadItem&& read_item) {
    std::vector<Item> out;
    // Built in place: moving a temporary variant item in makes GCC 12 warn
    // falsely (-Wmaybe-uninitialized) about an alternative it does not hold.
    each(min_item_size, [&] { out.emplace_back(read_item()); });
    return out;
  }

  std::size_t remaining() const { return in_.remaining(); }

private:
  template <class T>
  T need(std::optional<T> v);

  StoredReader in_;
  ApiError truncated_;
  std::string not_utf8_reason_;
  std::optional<ApiError> error_;
};

}  // namespace quillet
