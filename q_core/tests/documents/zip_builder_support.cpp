/*
 * Writes zip files byte by byte for the reader tests, including files whose fields contradict
 * their content. For each entry, build() writes a local header and the data to the output and
 * collects a matching directory record in a second string. That string follows the last entry, and
 * the end record and its comment close the file. An override changes the number that is written,
 * not the bytes around it.
 */
#include "zip_builder.h"

#include <zlib.h>

#include <stdexcept>

namespace quillet::test {
namespace {

// Zip fields are little-endian, so 0x1234 is written as 34 12. Bits above the low 16 are dropped
// without an error.
void put16(std::string& out, std::uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

}  // namespace

std::string deflate_raw(std::string_view data) {
  z_stream s{};
  // Negative window bits make zlib write bare DEFLATE data, with no header or checksum, as zip
  // entries need.
  if (deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2");
  }
  // deflateBound gives room for the worst case, so a single call with Z_FINISH can complete the
  // stream.
  std::string out(deflateBound(&s, data.size()), '\0');
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  s.avail_in = static_cast<uInt>(data.size());
  s.next_out = reinterpret_cast<Bytef*>(out.data());
  s.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&s, Z_FINISH);
  out.resize(s.total_out);
  deflateEnd(&s);
  if (rc != Z_STREAM_END) throw std::runtime_error("deflate");
  return out;
}

std::string ZipBuilder::build() const {
  std::string out;
  std::string directory;
  for (const ZipEntry& e : entries) {
    // A method other than 8 keeps the data as it is, so an entry marked with method 12 holds plain
    // bytes.
    const std::string packed = e.packed ? *e.packed : e.method == 8 ? deflate_raw(e.data) : e.data;
    // Must be taken before the header is written, as this is the offset the directory gives.
    const auto local_at = static_cast<std::uint32_t>(out.size());
    const std::uint32_t csize = e.compressed_size.value_or(static_cast<std::uint32_t>(packed.size()));
    const std::uint32_t usize = e.uncompressed_size.value_or(static_cast<std::uint32_t>(e.data.size()));

    put32(out, 0x04034B50);
    put16(out, 20);
    put16(out, e.flags);
    put16(out, e.method);
    put32(out, 0);  // time, date
    put32(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(e.data.data()),
                                                static_cast<uInt>(e.data.size()))));
    put32(out, csize);
    put32(out, usize);
    put16(out, static_cast<std::uint32_t>(e.name.size()));
    // No extra field is written here. `extra` goes into the directory record only.
    put16(out, 0);
    out += e.name;
    out += packed;

    put32(directory, 0x02014B50);
    put16(directory, 20);
    put16(directory, 20);
    put16(directory, e.flags);
    put16(directory, e.method);
    put32(directory, 0);
    put32(directory, 0);  // the reader takes no CRC
    put32(directory, csize);
    put32(directory, usize);
    put16(directory, static_cast<std::uint32_t>(e.name.size()));
    put16(directory, static_cast<std::uint32_t>(e.extra.size()));
    put16(directory, static_cast<std::uint32_t>(e.comment.size()));
    put16(directory, 0);
    put16(directory, 0);
    put32(directory, 0);
    put32(directory, e.local_offset.value_or(local_at));
    directory += e.name;
    directory += e.extra;
    directory += e.comment;
  }
  const auto directory_at = static_cast<std::uint32_t>(out.size());
  out += directory;
  const std::uint16_t count = declared_count.value_or(static_cast<std::uint16_t>(entries.size()));
  put32(out, 0x06054B50);
  put16(out, 0);
  put16(out, 0);
  put16(out, count);
  put16(out, count);
  put32(out, static_cast<std::uint32_t>(directory.size()));
  put32(out, directory_offset.value_or(directory_at));
  // The length field holds 16 bits, but the whole comment is appended. A comment of 65,536 bytes
  // is therefore declared as 0.
  put16(out, static_cast<std::uint32_t>(comment.size()));
  out += comment;
  return out;
}

}  // namespace quillet::test
