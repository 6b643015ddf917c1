/*
 * Unpacks one raw DEFLATE part in memory and sorts the ways it can end into refusals. inflate_part
 * lets inflate_bounded produce at most one byte more than the limit, returns early on anything but
 * a complete stream, and then weighs the output against the packed size. The refusal builders for
 * malformed and oversized parts are shared with the zip reader.
 */
#include "documents/zip/inflate_part.h"

#include "documents/bounded_inflate.h"

#include <string>

namespace quillet {
namespace {

ApiError unpack_failure(std::string description) {
  return malformed_refusal("a part of this file could not be unpacked: " + description);
}

}  // namespace

ApiError malformed_refusal(std::string sentence) {
  return document_refused(refusal::MalformedDocument{}, std::move(sentence));
}

ApiError part_too_large_refusal() {
  // Carries the 8 MiB part limit, not the 4 MiB text limit that text_too_large reports under the
  // same refusal.
  return document_refused(refusal::TextTooLarge{kPartLimitMib},
                          "a part of this file unpacks to more than " +
                              std::to_string(kPartLimitMib) + " MiB");
}

Result<std::vector<std::byte>> inflate_part(std::span<const std::byte> packed) {
  // The extra byte tells a part of exactly 8 MiB, which is allowed, from a longer one.
  Inflated inflated = inflate_bounded(packed, DeflateFraming::Raw, kPartLimitBytes + 1);
  switch (inflated.end) {
    case Inflated::End::Complete: break;
    case Inflated::End::AtLimit: return fail(part_too_large_refusal());
    case Inflated::End::EndsEarly: return fail(unpack_failure("the packed data ends early"));
    case Inflated::End::Broken: return fail(unpack_failure(inflated.broken_reason));
  }
  const auto* first = reinterpret_cast<const std::byte*>(inflated.out.data());
  std::vector<std::byte> out(first, first + inflated.out.size());

  // Empty input counts as one byte to avoid dividing by zero.
  const std::uint64_t divisor = packed.empty() ? 1 : packed.size();
  // Whole-number division: 100 packed bytes may give 20,099 bytes (ratio 200), but 20,100 give 201
  // and are refused.
  const std::uint64_t ratio = out.size() / divisor;
  if (ratio > kPartRatioLimit) {
    return fail(document_refused(refusal::CompressionBomb{static_cast<std::uint32_t>(ratio)},
                                 "a part of this file unpacked to " + std::to_string(ratio) +
                                     "× its size, which no document does"));
  }
  return out;
}

}  // namespace quillet
