/*
 * Encodes numbers, counts, texts and bytes by claiming room with `extend` and filling it. Most
 * values pass through `put_raw`; UTF-16 text is converted directly into the claimed room. A null
 * from `extend` skips the copying, so the same calls serve for counting and for writing.
 */
#include "wire_serializer.h"

#include "wire_utf16.h"

#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace quillet {
namespace {

template <class T>
std::array<std::byte, sizeof(T)> little_endian(T value) {
  std::array<std::byte, sizeof(T)> out{};
  // Lowest byte first, whatever the machine's own order: 0x01020304 becomes 04 03 02 01.
  for (std::size_t i = 0; i < sizeof(T); ++i)
    out[i] = static_cast<std::byte>((static_cast<std::uint64_t>(value) >> (8 * i)) & 0xFF);
  return out;
}

}  // namespace

void WireSerializer::put_raw(const void* data, std::size_t size) {
  if (size == 0) return;
  if (std::byte* at = extend(size)) std::memcpy(at, data, size);
}

void WireSerializer::put_bool(bool value) { put_byte(value ? 1 : 0); }

void WireSerializer::put_byte(std::uint8_t value) { put_raw(&value, 1); }

void WireSerializer::put_i32(std::int32_t value) {
  const auto bytes = little_endian(std::bit_cast<std::uint32_t>(value));
  put_raw(bytes.data(), bytes.size());
}

void WireSerializer::put_u32(std::uint32_t value) {
  const auto bytes = little_endian(value);
  put_raw(bytes.data(), bytes.size());
}

void WireSerializer::put_u64(std::uint64_t value) {
  const auto bytes = little_endian(value);
  put_raw(bytes.data(), bytes.size());
}

void WireSerializer::put_count(std::size_t count) {
  if (count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    if (given_ == nullptr)
      throw std::length_error("a count of more than 2147483647 cannot be written on the wire");
    // Only the count is left out: `put_string` and `put_bytes` still go on to their content, so
    // `too_large` must be asked before the output is used.
    too_large_ = true;
    return;
  }
  put_i32(static_cast<std::int32_t>(count));
}

void WireSerializer::put_string(std::string_view text) {
  put_count(text.size());
  put_raw(text.data(), text.size());
}

void WireSerializer::put_utf16(std::u16string_view units) {
  const std::size_t size = utf8_size_of_utf16(units);
  put_count(size);
  if (size == 0) return;
  // The room claimed is exactly `size`, so the conversion must produce the same number of bytes as
  // the counting did.
  if (std::byte* at = extend(size)) write_utf16_as_utf8(units, at);
}

void WireSerializer::put_bytes(std::span<const std::byte> bytes) {
  put_count(bytes.size());
  put_raw(bytes.data(), bytes.size());
}

}  // namespace quillet
