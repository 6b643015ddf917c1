#include "documents/pdf/pdf_streams.h"

#include <algorithm>
#include <string>

#include "documents/bounded_inflate.h"
#include "documents/reading_frame.h"
#include "platform/checked_math.h"

namespace quillet::pdf {

namespace {

constexpr std::uint64_t kMiB = 1024 * 1024;
constexpr std::uint64_t kStreamLimit = 8 * kMiB;
constexpr std::uint64_t kDocumentFloor = 16 * kMiB;
constexpr std::uint64_t kRatioLimit = 200;
constexpr std::uint64_t kFileFactor = 32;

std::uint64_t saturating_mul(std::uint64_t a, std::uint64_t b) {
  return checked_mul(a, b).value_or(UINT64_MAX);
}

std::uint64_t ceil_div(std::uint64_t a, std::uint64_t b) { return a / b + (a % b != 0 ? 1 : 0); }

std::uint32_t clamp_u32(std::uint64_t v) {
  return v > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(v);
}

std::uint64_t document_allowance(std::uint64_t file_size) {
  return std::max(kDocumentFloor, saturating_mul(kFileFactor, file_size));
}

// Unpacks a zlib stream into at most `limit` bytes; a stream that is broken or
// ends early reads as nothing, as a reader tolerant of damaged files does.
Inflated inflate_stream(std::string_view packed, std::uint64_t limit) {
  const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(packed.data()), packed.size());
  return inflate_bounded(bytes, DeflateFraming::Zlib, static_cast<std::size_t>(limit));
}

ApiError size_refusal(StreamKind kind, std::uint64_t out, std::uint64_t packed_length,
                      const ReadBudget& budget) {
  const std::string what(stream_kind_text(kind));
  if (out > kStreamLimit) {
    return document_refused(refusal::TextTooLarge{8},
                            what + " in this PDF unpacks to more than 8 MiB, and no part of a "
                                   "document is that big");
  }
  if (out > saturating_mul(kRatioLimit, packed_length)) {
    const std::uint32_t ratio = clamp_u32(ceil_div(out, std::max<std::uint64_t>(packed_length, 1)));
    return document_refused(refusal::CompressionBomb{ratio},
                            what + " unpacks to more than " + std::to_string(ratio) +
                                "\u00d7 the bytes it is written in, which no document does");
  }
  const std::uint64_t file_size = budget.file_size;
  const std::uint64_t total = saturating_add(budget.unpacked_so_far, out);
  const std::uint32_t ratio = clamp_u32(ceil_div(total, std::max<std::uint64_t>(file_size, 1)));
  const std::uint64_t scaled = saturating_mul(kFileFactor, file_size);
  const std::uint64_t allowance_mib = scaled <= kDocumentFloor ? 16 : scaled / kMiB;
  return document_refused(
      refusal::CompressionBomb{ratio},
      "the parts of this PDF unpack to more than " + std::to_string(ceil_div(total, kMiB)) +
          " MiB in all \u2014 " + std::to_string(ratio) + "\u00d7 the file's own size, past the " +
          std::to_string(allowance_mib) + " MiB a file of " + std::to_string(file_size / 1024) +
          " KiB may ask for");
}

}  // namespace

std::string_view stream_kind_text(StreamKind kind) {
  switch (kind) {
    case StreamKind::pageContent: return "a page's content";
    case StreamKind::formXObject: return "a form drawn on a page";
    case StreamKind::fontCharacterMap: return "a font's character map";
    case StreamKind::objectStream: return "an object stream";
  }
  return "a stream";
}

Result<StreamData> inflate_limited(std::string_view packed, std::uint32_t number, StreamKind kind,
                                   ReadBudget& budget) {
  const std::uint64_t per_stream = saturating_mul(kRatioLimit, packed.size());
  const bool counted = budget.counted_streams.contains(number);
  std::uint64_t remaining = kStreamLimit;
  if (!counted) {
    const std::uint64_t allowance = document_allowance(budget.file_size);
    remaining = allowance > budget.unpacked_so_far ? allowance - budget.unpacked_so_far : 0;
  }
  const std::uint64_t cap = std::min({per_stream, remaining, kStreamLimit});
  Inflated inflated = inflate_stream(packed, cap + 1);
  if (inflated.out.size() > cap) return fail(size_refusal(kind, inflated.out.size(), packed.size(), budget));
  if (inflated.end != Inflated::End::Complete || inflated.out.empty()) return StreamData{};
  if (!counted) {
    budget.counted_streams.insert(number);
    budget.unpacked_so_far = saturating_add<std::uint64_t>(budget.unpacked_so_far, inflated.out.size());
  }
  return StreamData{std::move(inflated.out)};
}

Result<StreamData> decode_stream(std::string_view dictionary, std::string_view raw,
                                 std::uint32_t number, StreamKind kind, ReadBudget& budget) {
  if (dictionary.find("/FlateDecode") == std::string_view::npos) return StreamData{std::string(raw)};
  auto first = inflate_limited(raw, number, kind, budget);
  if (!first || *first) return first;
  // A zlib stream behind a few stray bytes still begins with its usual 0x78.
  const std::size_t x = raw.find('x');
  if (x == std::string_view::npos) return StreamData{};
  return inflate_limited(raw.substr(x), number, kind, budget);
}

}  // namespace quillet::pdf
