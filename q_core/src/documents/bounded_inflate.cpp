/*
 * Decompresses deflate data into memory without letting the output exceed a limit. inflate_bounded
 * feeds input in slices and enlarges the output whenever it is full, until the stream ends, the
 * limit is reached, zlib reports an error or the input runs out. The output is then cut to the
 * bytes produced, which are kept even when the data is broken.
 */
#include "documents/bounded_inflate.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace quillet {
namespace {

constexpr std::size_t kInputSlice = 32 * 1024;
constexpr std::size_t kFirstCapacity = 4096;

// Owns the z_stream so every exit ends it.
class Inflater {
public:
  explicit Inflater(DeflateFraming framing) {
    // Negative window bits make zlib expect bare deflate data; positive ones expect the zlib
    // header and checksum.
    ok_ = inflateInit2(&stream_, framing == DeflateFraming::Raw ? -MAX_WBITS : MAX_WBITS) == Z_OK;
  }
  ~Inflater() {
    if (ok_) inflateEnd(&stream_);
  }
  // A copy would end the same zlib state twice.
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;
  bool ok() const { return ok_; }
  z_stream& stream() { return stream_; }

private:
  z_stream stream_{};
  bool ok_ = false;
};

// Room grows by doubling from about four times the packed size, never past
// the limit.
std::size_t grown_capacity(std::size_t current, std::size_t packed, std::size_t limit) {
  if (current == 0) {
    // A packed size of 1000 gives 4000, raised to 4096; the division guards the multiplication
    // against overflow.
    const std::size_t guess = packed > std::numeric_limits<std::size_t>::max() / 4 ? limit : packed * 4;
    return std::min(limit, std::max(kFirstCapacity, guess));
  }
  // With a limit of 10000, 4096 grows to 8192 and then to 10000.
  return current > limit / 2 ? limit : current * 2;
}

}  // namespace

Inflated inflate_bounded(std::span<const std::byte> packed, DeflateFraming framing, std::size_t limit) {
  Inflated result;
  Inflater inflater(framing);
  if (!inflater.ok()) {
    result.end = Inflated::End::Broken;
    result.broken_reason = "the decompressor could not start";
    return result;
  }
  z_stream& z = inflater.stream();
  std::span<const std::byte> rest = packed;
  std::size_t produced = 0;
  while (true) {
    if (z.avail_in == 0 && !rest.empty()) {
      const std::size_t slice = std::min(rest.size(), kInputSlice);
      z.next_in = reinterpret_cast<Bytef*>(const_cast<std::byte*>(rest.data()));
      z.avail_in = static_cast<uInt>(slice);
      rest = rest.subspan(slice);
    }
    if (produced == result.out.size()) {
      // A limit of 0 stops here before anything is inflated. A stream whose end is seen in the
      // call that fills the last byte leaves through Z_STREAM_END instead.
      if (produced >= limit) {
        result.end = Inflated::End::AtLimit;
        break;
      }
      result.out.resize(grown_capacity(result.out.size(), packed.size(), limit));
    }
    // avail_out is narrower than size_t on 64-bit platforms, so one round offers at most 1 GiB.
    const std::size_t room = std::min<std::size_t>(result.out.size() - produced, 1u << 30);
    z.next_out = reinterpret_cast<Bytef*>(result.out.data() + produced);
    z.avail_out = static_cast<uInt>(room);
    const int code = inflate(&z, Z_NO_FLUSH);
    produced += room - z.avail_out;
    if (code == Z_STREAM_END) break;
    // Z_BUF_ERROR only means no progress was possible, so the loop may still feed or grow. A
    // request for a preset dictionary counts as broken.
    if (code != Z_OK && code != Z_BUF_ERROR) {
      result.end = Inflated::End::Broken;
      result.broken_reason = z.msg != nullptr ? z.msg : zError(code);
      break;
    }
    // Nothing left to feed and room still free: the data stops mid-stream.
    if (z.avail_in == 0 && rest.empty() && z.avail_out != 0) {
      result.end = Inflated::End::EndsEarly;
      break;
    }
  }
  result.out.resize(produced);
  return result;
}

}  // namespace quillet
