#include "documents/zip/inflate_part.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <limits>
#include <string>

namespace quillet {
namespace {

constexpr std::size_t kChunkBytes = 32 * 1024;

std::string inflate_error_text(const z_stream& stream, int code) {
  if (code == Z_BUF_ERROR) return "the packed data ends early";
  if (stream.msg != nullptr) return stream.msg;
  return zError(code);
}

ApiError unpack_failure(std::string description) {
  return malformed_refusal("a part of this file could not be unpacked: " + description);
}

// Owns the z_stream so every exit ends it.
class RawInflater {
public:
  RawInflater() { ok_ = inflateInit2(&stream_, -MAX_WBITS) == Z_OK; }
  ~RawInflater() {
    if (ok_) inflateEnd(&stream_);
  }
  RawInflater(const RawInflater&) = delete;
  RawInflater& operator=(const RawInflater&) = delete;
  bool ok() const { return ok_; }
  z_stream& stream() { return stream_; }

private:
  z_stream stream_{};
  bool ok_ = false;
};

}  // namespace

ApiError malformed_refusal(std::string sentence) {
  return document_refused(refusal::MalformedDocument{}, std::move(sentence));
}

ApiError part_too_large_refusal() {
  return document_refused(refusal::TextTooLarge{kPartLimitMib},
                          "a part of this file unpacks to more than " +
                              std::to_string(kPartLimitMib) + " MiB");
}

Result<std::vector<std::byte>> inflate_part(std::span<const std::byte> packed) {
  RawInflater inflater;
  if (!inflater.ok()) return fail(unpack_failure("the decompressor could not start"));
  z_stream& stream = inflater.stream();

  std::vector<std::byte> out;
  std::array<Bytef, kChunkBytes> chunk;
  std::span<const std::byte> rest = packed;
  int code = Z_OK;
  while (code != Z_STREAM_END) {
    if (stream.avail_in == 0 && !rest.empty()) {
      // zlib counts input in uInt; feed it in slices that fit.
      const std::size_t slice = std::min<std::size_t>(rest.size(), std::numeric_limits<uInt>::max());
      stream.next_in = reinterpret_cast<Bytef*>(const_cast<std::byte*>(rest.data()));
      stream.avail_in = static_cast<uInt>(slice);
      rest = rest.subspan(slice);
    }
    stream.next_out = chunk.data();
    stream.avail_out = static_cast<uInt>(chunk.size());
    code = inflate(&stream, Z_NO_FLUSH);
    if (code != Z_OK && code != Z_STREAM_END) return fail(unpack_failure(inflate_error_text(stream, code)));
    const std::size_t produced = chunk.size() - stream.avail_out;
    const std::size_t keep = std::min(produced, kPartLimitBytes + 1 - out.size());
    const auto* first = reinterpret_cast<const std::byte*>(chunk.data());
    out.insert(out.end(), first, first + keep);
    if (out.size() > kPartLimitBytes) return fail(part_too_large_refusal());
  }

  const std::uint64_t divisor = packed.empty() ? 1 : packed.size();
  const std::uint64_t ratio = out.size() / divisor;
  if (ratio > kPartRatioLimit) {
    return fail(document_refused(refusal::CompressionBomb{static_cast<std::uint32_t>(ratio)},
                                 "a part of this file unpacked to " + std::to_string(ratio) +
                                     "× its size, which no document does"));
  }
  return out;
}

}  // namespace quillet
