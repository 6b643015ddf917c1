/*
 * Encodes and decodes big-endian fields that carry no type marks, so a record must be read in the
 * order it was written. Every read goes through StoredReader::take, which checks the bounds and
 * moves the cursor; the other reads add meaning to the bytes it returns. StoredWriter mirrors them
 * by appending to one secret buffer.
 */
#include "bytes/stored_bytes.h"

#include "platform/secret_bytes.h"

#include <cstring>

namespace quillet {

std::optional<std::span<const std::byte>> StoredReader::take(std::size_t n) {
  // Comparing with what remains, instead of adding n to pos_, cannot overflow for a huge n. A
  // refused take leaves the cursor where it was.
  if (n > remaining()) return std::nullopt;
  auto out = bytes_.subspan(pos_, n);
  pos_ += n;
  return out;
}

namespace {
template <class T>
std::optional<T> read_be(StoredReader& r) {
  auto b = r.take(sizeof(T));
  if (!b) return std::nullopt;
  T v = 0;
  // The first byte ends up highest: 01 02 gives 1, then 0x0102 = 258.
  for (std::byte x : *b) v = static_cast<T>((v << 8) | static_cast<T>(std::to_integer<std::uint8_t>(x)));
  return v;
}
}  // namespace

std::optional<std::uint8_t> StoredReader::u8() { return read_be<std::uint8_t>(*this); }
std::optional<std::uint16_t> StoredReader::u16() { return read_be<std::uint16_t>(*this); }
std::optional<std::uint32_t> StoredReader::u32() { return read_be<std::uint32_t>(*this); }
std::optional<std::uint64_t> StoredReader::u64() { return read_be<std::uint64_t>(*this); }

std::optional<bool> StoredReader::flag() {
  auto v = u8();
  if (!v) return std::nullopt;
  return *v != 0;
}

std::optional<std::string> StoredReader::text() {
  auto len = u32();
  if (!len) return std::nullopt;
  // If the body is short, the four length bytes stay consumed; nothing rewinds.
  auto b = take(*len);
  if (!b) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(b->data()), b->size());
}

// The outer optional is empty on truncation, the inner one when the record says the text is
// absent.
std::optional<std::optional<std::string>> StoredReader::optional_text() {
  auto present = flag();
  if (!present) return std::nullopt;
  if (!*present) return std::optional<std::string>{};
  auto t = text();
  if (!t) return std::nullopt;
  return std::optional<std::string>{std::move(*t)};
}

std::optional<std::vector<std::byte>> StoredReader::byte_string() {
  auto len = u32();
  if (!len) return std::nullopt;
  auto b = take(*len);
  if (!b) return std::nullopt;
  return std::vector<std::byte>(b->begin(), b->end());
}

std::optional<std::uint32_t> StoredReader::count(std::size_t min_item_size) {
  auto n = u32();
  if (!n) return std::nullopt;
  // Dividing avoids the overflow that *n * min_item_size could have. With 10 bytes left and items
  // of at least 4, a count of 2 passes and 3 is refused. A minimum of 0 skips the check and the
  // division by zero.
  if (min_item_size > 0 && *n > remaining() / min_item_size) return std::nullopt;
  return n;
}

void StoredWriter::u8(std::uint8_t v) { out_.push_back(std::byte{v}); }
void StoredWriter::u16(std::uint16_t v) {
  for (int s = 8; s >= 0; s -= 8) out_.push_back(static_cast<std::byte>((v >> s) & 0xFF));
}
void StoredWriter::u32(std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out_.push_back(static_cast<std::byte>((v >> s) & 0xFF));
}
void StoredWriter::u64(std::uint64_t v) {
  for (int s = 56; s >= 0; s -= 8) out_.push_back(static_cast<std::byte>((v >> s) & 0xFF));
}
void StoredWriter::text(std::string_view s) {
  u32(static_cast<std::uint32_t>(s.size()));
  raw(std::as_bytes(std::span(s.data(), s.size())));
}
void StoredWriter::optional_text(const std::optional<std::string>& s) {
  flag(s.has_value());
  if (s) text(*s);
}
void StoredWriter::byte_string(std::span<const std::byte> b) {
  u32(static_cast<std::uint32_t>(b.size()));
  raw(b);
}
void StoredWriter::raw(std::span<const std::byte> b) { out_.insert(out_.end(), b.begin(), b.end()); }
void StoredWriter::texts(const std::vector<std::string>& items) {
  list(items, [&](const std::string& t) { text(t); });
}

void StoredWriter::wipe() {
  // Covers the capacity, not just the size, so bytes beyond the current end are wiped too.
  wipe_memory(out_.data(), out_.capacity());
  out_.clear();
}

}  // namespace quillet
