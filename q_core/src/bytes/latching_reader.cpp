/*
 * Turns the empty optionals of StoredReader into a single latched ApiError. Each primitive read
 * checks ok() before touching the cursor and hands its result to need(), which records the
 * truncation failure. The larger reads are built on the primitive ones and so inherit the latch,
 * while bad UTF-8 and unknown codes enter the same slot through refuse().
 */
#include "bytes/latching_reader.h"

#include "text/utf8.h"

#include <string_view>

namespace quillet {

namespace {
// An empty text still takes its 4-byte length, so with 10 bytes left a count of 3 is refused (10 /
// 4 = 2).
constexpr std::size_t kMinText = 4;
}

LatchingReader::LatchingReader(std::span<const std::byte> bytes, ApiError truncated,
                               std::string not_utf8_reason)
    : in_(bytes), truncated_(std::move(truncated)), not_utf8_reason_(std::move(not_utf8_reason)) {}

void LatchingReader::refuse(ApiError e) {
  if (!error_) error_ = std::move(e);
}

template <class T>
T LatchingReader::need(std::optional<T> v) {
  if (v) return std::move(*v);
  refuse(truncated_);
  return T{};
}

std::uint8_t LatchingReader::u8() { return ok() ? need(in_.u8()) : 0; }
std::uint16_t LatchingReader::u16() { return ok() ? need(in_.u16()) : 0; }
std::uint32_t LatchingReader::u32() { return ok() ? need(in_.u32()) : 0; }
std::uint64_t LatchingReader::u64() { return ok() ? need(in_.u64()) : 0; }
bool LatchingReader::flag() { return ok() ? need(in_.flag()) : false; }

std::uint32_t LatchingReader::count(std::size_t min_item_size) {
  return ok() ? need(in_.count(min_item_size)) : 0;
}

std::span<const std::byte> LatchingReader::take(std::size_t n) {
  return ok() ? need(in_.take(n)) : std::span<const std::byte>{};
}

// If the length read fails, u32() gives 0 and take() returns an empty span because the latch is
// set.
std::span<const std::byte> LatchingReader::blob() { return take(u32()); }

std::string LatchingReader::text() {
  const auto bytes = blob();
  std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (!ok()) return {};
  if (!is_valid_utf8(view)) {
    refuse(payload_refused(not_utf8_reason_));
    return {};
  }
  return std::string(view);
}

std::optional<std::string> LatchingReader::optional_text() {
  // A failed flag read also gives false, so nullopt means "absent" only while ok() holds.
  if (!flag()) return std::nullopt;
  return text();
}

std::vector<std::string> LatchingReader::texts() {
  // When an item fails, its empty string is still appended before the loop sees the latch.
  return items<std::string>(kMinText, [&] { return text(); });
}

Kind LatchingReader::kind() {
  const std::uint8_t code = u8();
  // Person is a filler after a failure; check ok() before using it.
  if (!ok()) return Kind::Person;
  if (auto k = kind_from_stored_code(code)) return *k;
  refuse_unknown("this vault holds a kind", code);
  return Kind::Person;
}

void LatchingReader::refuse_unknown(std::string_view what, std::uint8_t code) {
  refuse(payload_refused(std::string(what) + " (" + std::to_string(code) +
                         ") this build does not know"));
}

}  // namespace quillet
