// The one little-endian reader of outside bytes: zip records and the bridge's
// wire messages. Every read is checked against the end of the input and gives
// nothing when the field does not lie wholly inside it; offsets are added with
// overflow checks. Header-only, so the wire codec can use it without the core.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace quillet {

// Fields at offsets the reader chooses (a zip directory points back and forth).
class LittleEndianView {
public:
  explicit LittleEndianView(std::span<const std::byte> bytes) : bytes_(bytes) {}

  bool holds(std::uint64_t at, std::uint64_t length) const {
    std::uint64_t end = 0;
    return !__builtin_add_overflow(at, length, &end) && end <= bytes_.size();
  }
  std::optional<std::uint8_t> u8(std::uint64_t at) const { return field<std::uint8_t>(at); }
  std::optional<std::uint16_t> u16(std::uint64_t at) const { return field<std::uint16_t>(at); }
  std::optional<std::uint32_t> u32(std::uint64_t at) const { return field<std::uint32_t>(at); }
  std::optional<std::uint64_t> u64(std::uint64_t at) const { return field<std::uint64_t>(at); }
  std::optional<std::span<const std::byte>> slice(std::uint64_t at, std::uint64_t length) const {
    if (!holds(at, length)) return std::nullopt;
    return bytes_.subspan(static_cast<std::size_t>(at), static_cast<std::size_t>(length));
  }
  std::size_t size() const { return bytes_.size(); }

private:
  template <class T>
  std::optional<T> field(std::uint64_t at) const {
    if (!holds(at, sizeof(T))) return std::nullopt;
    T value = 0;
    for (std::size_t i = sizeof(T); i-- > 0;) {
      value = static_cast<T>((value << 8) | std::to_integer<T>(bytes_[static_cast<std::size_t>(at) + i]));
    }
    return value;
  }

  std::span<const std::byte> bytes_;
};

// Fields one after another, as a message is laid out.
class LittleEndianCursor {
public:
  explicit LittleEndianCursor(std::span<const std::byte> bytes) : view_(bytes) {}

  std::optional<std::uint8_t> u8() { return advance(view_.u8(pos_), 1); }
  std::optional<std::uint16_t> u16() { return advance(view_.u16(pos_), 2); }
  std::optional<std::uint32_t> u32() { return advance(view_.u32(pos_), 4); }
  std::optional<std::uint64_t> u64() { return advance(view_.u64(pos_), 8); }
  std::optional<std::span<const std::byte>> take(std::size_t n) { return advance(view_.slice(pos_, n), n); }

  std::size_t position() const { return pos_; }
  std::size_t remaining() const { return view_.size() - pos_; }
  bool at_end() const { return pos_ == view_.size(); }

private:
  template <class T>
  std::optional<T> advance(std::optional<T> value, std::size_t width) {
    if (value) pos_ += width;
    return value;
  }

  LittleEndianView view_;
  std::size_t pos_ = 0;
};

}  // namespace quillet
