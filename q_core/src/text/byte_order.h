// Many keys put in byte order with few reads of the keys themselves. Each
// key's sixteen bytes after what all the keys begin with are held beside it
// as two numbers that compare as the bytes do, so most comparisons of the
// sort end there: a hundred thousand keys spread over the heap made nearly
// every comparison a miss of the cache.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace quillet {

struct ByteOrdered {
  std::uint64_t high = 0;  // the sixteen bytes, zeros past the key's end
  std::uint64_t low = 0;
  std::size_t index = 0;  // of the key among those given
};

// The keys in byte order; equal keys in the order given. Two neighbours that
// differ in `high` or `low` are different keys; alike there, they may be
// equal.
std::vector<ByteOrdered> in_byte_order(std::span<const std::string_view> keys);

}  // namespace quillet
