// Builds zip files for tests, with every field open to a lie.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet::test {

// Raw DEFLATE of the bytes (no zlib header).
std::string deflate_raw(std::string_view data);

struct ZipEntry {
  std::string name;
  std::string data;                               // unpacked
  std::optional<std::string> packed;              // else data, deflated when method is 8
  std::uint16_t method = 8;                       // 0 stored, 8 deflated, others as given
  std::uint16_t flags = 0;
  std::optional<std::uint32_t> compressed_size;   // else the real one
  std::optional<std::uint32_t> uncompressed_size; // else the real one
  std::optional<std::uint32_t> local_offset;      // else where the local header is
  std::string extra;
  std::string comment;
};

struct ZipBuilder {
  std::vector<ZipEntry> entries;
  std::string comment;                          // after the end record
  std::optional<std::uint16_t> declared_count;  // else entries.size()
  std::optional<std::uint32_t> directory_offset;

  ZipBuilder& add(std::string name, std::string data, std::uint16_t method = 8) {
    ZipEntry e;
    e.name = std::move(name);
    e.data = std::move(data);
    e.method = method;
    entries.push_back(std::move(e));
    return *this;
  }
  std::string build() const;
};

}  // namespace quillet::test
