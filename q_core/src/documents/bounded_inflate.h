// The one DEFLATE decoder of the document readers: zip parts (raw DEFLATE)
// and PDF streams (zlib framing). It stops once `limit` bytes are out, so a
// stream that lies about its size costs at most that much memory; each caller
// keeps its own limits and its own words for a stream that ends early.
#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace quillet {

enum class DeflateFraming { Raw, Zlib };

struct Inflated {
  enum class End {
    Complete,   // the stream's end was reached
    AtLimit,    // `limit` bytes are out; more may have followed
    EndsEarly,  // the input ran out before the stream's end
    Broken,     // the decoder refused the data
  };
  std::string out;
  End end = End::Complete;
  std::string broken_reason;  // the decoder's own words, for End::Broken
};

Inflated inflate_bounded(std::span<const std::byte> packed, DeflateFraming framing, std::size_t limit);

}  // namespace quillet
