// The one big-endian reader and writer of the core's stored formats (vault
// contents, session records). Reads are checked against the input's end and
// report truncation as an empty optional; each format turns that into its own
// sentence. Counts are checked against what the remaining bytes can hold before
// anything is allocated for them.
#pragma once

#include "platform/secret_bytes.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

class StoredReader {
public:
  explicit StoredReader(std::span<const std::byte> bytes) : bytes_(bytes) {}

  std::optional<std::uint8_t> u8();
  std::optional<std::uint16_t> u16();
  std::optional<std::uint32_t> u32();
  std::optional<std::uint64_t> u64();
  // Read 0 as false and any other value as true.
  std::optional<bool> flag();
  // u32 length then that many bytes. Not checked for UTF-8 here.
  std::optional<std::string> text();
  // Presence byte (0 absent, anything else present), then the text.
  std::optional<std::optional<std::string>> optional_text();
  // u32 length then that many raw bytes (sealed secrets).
  std::optional<std::vector<std::byte>> byte_string();
  // A list count, refused when the remaining bytes cannot hold that many items
  // of at least `min_item_size` bytes each.
  std::optional<std::uint32_t> count(std::size_t min_item_size);
  std::optional<std::span<const std::byte>> take(std::size_t n);

  std::size_t remaining() const { return bytes_.size() - pos_; }
  std::size_t position() const { return pos_; }
  bool at_end() const { return pos_ == bytes_.size(); }

private:
  std::span<const std::byte> bytes_;
  std::size_t pos_ = 0;
};

class StoredWriter {
public:
  void u8(std::uint8_t v);
  void u16(std::uint16_t v);
  void u32(std::uint32_t v);
  void u64(std::uint64_t v);
  void flag(bool v) { u8(v ? 1 : 0); }
  void text(std::string_view s);
  void optional_text(const std::optional<std::string>& s);
  void byte_string(std::span<const std::byte> b);
  void raw(std::span<const std::byte> b);
  // A u32 count, then each item through `write_item`.
  template <class Items, class WriteItem>
  void list(const Items& items, WriteItem&& write_item) {
    u32(static_cast<std::uint32_t>(items.size()));
    for (const auto& item : items) write_item(item);
  }
  void texts(const std::vector<std::string>& items);
  // Room for that many bytes in all, so a long record is not grown (copied
  // and wiped) step by step.
  void reserve(std::size_t total) { out_.reserve(total); }

  // The buffer wipes every allocation it drops, also while it grows, because
  // what is encoded here is often secret (vault contents, session records).
  SecretBytes& bytes() { return out_; }
  SecretBytes take() { return std::move(out_); }
  void wipe();

private:
  SecretBytes out_;
};

}  // namespace quillet
