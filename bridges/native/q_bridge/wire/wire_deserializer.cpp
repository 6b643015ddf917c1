/*
 * Decodes little-endian numbers, length-prefixed bytes and texts, and checked counts, enum indexes
 * and tags from a borrowed buffer. Bytes are reached through `take`, the one place that advances
 * `pos_`, and failures go through `fail`, the one place that sets `error_`. Once `error_` is set,
 * `take` hands out empty spans, which the number readers turn into 0. Nothing here resets the
 * position or the failure, so a reader serves for one pass.
 */
#include "wire_deserializer.h"

#include "wire_utf8.h"

#include "bytes/little_endian.h"

#include <bit>
#include <utility>

namespace quillet {

void WireDeserializer::fail(WireFault fault, std::string message) {
  if (!error_) error_ = WireError{fault, std::move(message)};
}

std::span<const std::byte> WireDeserializer::take(std::size_t width) {
  if (failed()) return {};
  const auto bytes = LittleEndianView(buffer_).slice(pos_, width);
  if (!bytes) {
    // `pos_` has not moved yet, so the position and the bytes left in the message describe where
    // the incomplete value begins.
    fail(WireFault::bytes_missing, "the data ended before the value was complete: " +
                                       std::to_string(width) + " bytes needed at position " +
                                       std::to_string(pos_) + ", " + std::to_string(remaining()) +
                                       " left");
    return {};
  }
  pos_ += width;
  return *bytes;
}

bool WireDeserializer::read_bool() { return read_byte() != 0; }

std::uint8_t WireDeserializer::read_byte() {
  const auto bytes = take(1);
  // One byte was asked for, so an empty span can only mean a failure, and indexing it would be out
  // of bounds.
  return bytes.empty() ? 0 : std::to_integer<std::uint8_t>(bytes[0]);
}

std::int32_t WireDeserializer::read_i32() { return std::bit_cast<std::int32_t>(read_u32()); }

std::uint32_t WireDeserializer::read_u32() {
  const auto bytes = take(4);
  return bytes.empty() ? 0 : *LittleEndianView(bytes).u32(0);
}

std::uint64_t WireDeserializer::read_u64() {
  const auto bytes = take(8);
  return bytes.empty() ? 0 : *LittleEndianView(bytes).u64(0);
}

std::size_t WireDeserializer::read_count(std::size_t min_item_size) {
  const std::size_t at = pos_;
  const std::int32_t count = read_i32();
  if (failed()) return 0;
  // With the client rules a count of -1 gives 0 and records nothing; with the core rules it goes
  // on to `check_count`, which refuses it.
  if (count <= 0 && rules_ == WireReadRules::client) return 0;
  return check_count(count, at, min_item_size);
}

std::size_t WireDeserializer::read_length() {
  const std::size_t at = pos_;
  const std::int32_t count = read_i32();
  if (failed()) return 0;
  // With an item size of 1, a length that passes is at most what remains, so the `take` that
  // follows has its bytes.
  return check_count(count, at, 1);
}

std::size_t WireDeserializer::check_count(std::int32_t count, std::size_t at,
                                          std::size_t min_item_size) {
  if (count < 0) {
    fail(WireFault::length_out_of_range,
         "length " + std::to_string(count) + " at position " + std::to_string(at) +
             " is out of range for a list");
    return 0;
  }
  // Keeps the division below from dividing by zero.
  const std::size_t item_size = min_item_size == 0 ? 1 : min_item_size;
  // Divides rather than multiplies, so a large count cannot overflow: with 11 bytes left and items
  // of 4, 11 / 4 is 2 and a count of 3 is refused; with 12 left it passes.
  if (static_cast<std::size_t>(count) > remaining() / item_size) {
    fail(WireFault::bytes_missing,
         "the data ended before the value was complete: a count of " + std::to_string(count) +
             " at position " + std::to_string(at) + " needs more than the " +
             std::to_string(remaining()) + " bytes left");
    return 0;
  }
  return static_cast<std::size_t>(count);
}

std::vector<std::byte> WireDeserializer::read_bytes() {
  const auto bytes = read_bytes_view();
  return {bytes.begin(), bytes.end()};
}

std::span<const std::byte> WireDeserializer::read_bytes_view() { return take(read_length()); }

std::string WireDeserializer::read_string() { return std::string(read_string_view()); }

std::string_view WireDeserializer::read_string_view() {
  // Noted before the length is read, so the failure names the position of the four-byte length,
  // while the valid part is counted from the text's first byte.
  const std::size_t at = pos_;
  const auto bytes = take(read_length());
  if (const auto valid_end = utf8_valid_prefix_end(bytes)) {
    fail(WireFault::invalid_utf8,
         "the text at position " + std::to_string(at) +
             " is not valid UTF-8: its valid part ends after " + std::to_string(*valid_end) +
             " of its " + std::to_string(bytes.size()) + " bytes");
    return {};
  }
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::int32_t WireDeserializer::read_enum(std::string_view enum_name, std::int32_t value_count) {
  const std::int32_t index = read_i32();
  if (failed()) return 0;
  if (index < 0 || index >= value_count) {
    fail(WireFault::enum_out_of_range, std::string(enum_name) + " has no value with index " +
                                           std::to_string(index));
    return 0;
  }
  return index;
}

std::int32_t WireDeserializer::read_tag(std::string_view type_name, std::int32_t variant_count) {
  const std::int32_t tag = read_i32();
  if (failed()) return 0;
  if (tag < 0 || tag >= variant_count) {
    fail(WireFault::unknown_variant, "variant " + std::to_string(tag) + " of " +
                                         std::string(type_name) + " is not implemented");
    return 0;
  }
  return tag;
}

std::expected<void, WireError> WireDeserializer::end() {
  // With 12 used bytes, stopping at 8 or at 16 is a mismatch alike.
  if (!failed() && pos_ != used_)
    fail(WireFault::end_mismatch, "equality check failed: used length " + std::to_string(used_) +
                                      ", read position " + std::to_string(pos_));
  if (error_) return std::unexpected(*error_);
  return {};
}

}  // namespace quillet
