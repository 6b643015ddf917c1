// Stream data for the PDF reader. Only FlateDecode is unpacked; every unpack
// is capped against the stream's own size, against 8 MiB and against what the
// whole file may ask for, so a small hostile file cannot grow into gigabytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "types/api_error.h"

namespace quillet {
class ReadBudget;
}

namespace quillet::pdf {

// The role of a stream, named in refusals.
enum class StreamKind { pageContent, formXObject, fontCharacterMap, objectStream };

std::string_view stream_kind_text(StreamKind kind);

// Filters this reader does not unpack, in the order refusals name them.
inline constexpr std::string_view kUnsupportedFilters[] = {
    "/LZWDecode", "/ASCII85Decode", "/ASCIIHexDecode", "/RunLengthDecode", "/JBIG2Decode", "/Crypt"};

// No value (std::nullopt) is "no data": callers pass the stream over.
using StreamData = std::optional<std::string>;

Result<StreamData> decode_stream(std::string_view dictionary, std::string_view raw,
                                 std::uint32_t number, StreamKind kind, ReadBudget& budget);
Result<StreamData> inflate_limited(std::string_view packed, std::uint32_t number, StreamKind kind,
                                   ReadBudget& budget);

}  // namespace quillet::pdf
