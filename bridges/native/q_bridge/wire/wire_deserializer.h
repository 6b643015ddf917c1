// WireDeserializer: reads values in the bridge's byte encoding, in place over
// the buffer it is given. The library reads call messages with it, the app
// reads replies.
//
// Reads are bounded by the buffer's whole length (its capacity), not by the
// used length, so arguments that run into the spare space behind the used
// bytes are caught by the final check, `end`. The first failure is kept and
// every later read returns a zero value without moving, so a decode function
// reads its fields straight through and asks once, at `end`, whether all went
// well. A count larger than the remaining bytes can hold fails as bytes
// missing before anything is reserved for it.
//
// The library and the app read with the same bounds and the same strict
// UTF-8, but not quite by the same rules (WireReadRules); the app reads a
// reply's value and ignores what follows it, so it never calls `end`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace quillet {

enum class WireFault {
  bytes_missing,        // the data ended before a value was complete
  invalid_utf8,         // a text's bytes are not UTF-8
  length_out_of_range,  // a negative length or count
  enum_out_of_range,    // an enum index outside its values
  unknown_variant,      // a sealed tag that names no variant
  end_mismatch,         // the read position differs from the used length at the end
};

struct WireError {
  WireFault fault;
  std::string message;
};

enum class WireReadRules {
  // The library's, for call messages: a negative list count is refused.
  core,
  // The app's, for replies: a list count of 0 or less is an empty list, and
  // reading goes on after it.
  client,
};

class WireDeserializer {
public:
  // `buffer` is the whole buffer the writer had, `used` how many bytes of it
  // the writer filled from the start.
  WireDeserializer(std::span<const std::byte> buffer, std::size_t used,
                   WireReadRules rules = WireReadRules::core)
      : buffer_(buffer), used_(used), rules_(rules) {}

  // 0 is false, every other value true.
  bool read_bool();
  std::uint8_t read_byte();
  std::int32_t read_i32();
  std::uint32_t read_u32();
  std::uint64_t read_u64();
  // An i32 byte count, then that many bytes of strict UTF-8.
  std::string read_string();
  // The same text as a view of the message, for arguments that must not be
  // copied into memory nobody wipes; valid while the message lives.
  std::string_view read_string_view();
  std::vector<std::byte> read_bytes();
  // The same bytes as a view of the message, valid while the message lives.
  std::span<const std::byte> read_bytes_view();
  // The i32 count of a list whose items take at least `min_item_size` bytes
  // each (at least 1), by the reader's rules.
  std::size_t read_count(std::size_t min_item_size);
  // 0 is absent, every other value present.
  bool read_presence() { return read_bool(); }
  // The index of an enum of `value_count` values; `enum_name` names it in the
  // failure.
  std::int32_t read_enum(std::string_view enum_name, std::int32_t value_count);
  // The tag of a sealed type of `variant_count` variants.
  std::int32_t read_tag(std::string_view type_name, std::int32_t variant_count);

  template <class ReadItem>
  auto read_list(std::size_t min_item_size, ReadItem&& read_item)
      -> std::vector<std::invoke_result_t<ReadItem&>> {
    std::vector<std::invoke_result_t<ReadItem&>> items;
    const std::size_t count = read_count(min_item_size);
    for (std::size_t i = 0; i < count && !failed(); ++i) items.push_back(read_item());
    return items;
  }

  template <class ReadValue>
  auto read_optional(ReadValue&& read_value) -> std::optional<std::invoke_result_t<ReadValue&>> {
    if (!read_presence()) return std::nullopt;
    return read_value();
  }

  // The final check: the first failure of the reads, or else that the read
  // position equals the used length exactly.
  std::expected<void, WireError> end();

  bool failed() const { return error_.has_value(); }
  // The first failure of the reads, for readers that never call `end`.
  const std::optional<WireError>& error() const { return error_; }
  std::size_t position() const { return pos_; }
  std::size_t remaining() const { return buffer_.size() - pos_; }

private:
  // The next `width` bytes, or an empty span after recording the failure.
  std::span<const std::byte> take(std::size_t width);
  // The i32 length of a String or byte list; negative is refused by both
  // rules.
  std::size_t read_length();
  // Refuses a negative count, and one whose items of `min_item_size` bytes
  // cannot fit in what remains; `at` is where the count was read.
  std::size_t check_count(std::int32_t count, std::size_t at, std::size_t min_item_size);
  void fail(WireFault fault, std::string message);

  std::span<const std::byte> buffer_;
  std::size_t used_;
  WireReadRules rules_;
  std::size_t pos_ = 0;
  std::optional<WireError> error_;
};

}  // namespace quillet
