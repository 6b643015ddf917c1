/*
 * Sorts keys by their bytes while reading them as little as possible: the prefix common to the
 * whole set is measured first, the sixteen bytes after it are packed into two integers per key,
 * and the sort goes back to the keys only when both integers tie.
 */
#include "text/byte_order.h"

#include <algorithm>

namespace quillet {

namespace {

// Missing bytes count as zero, so "ab" and "ab\0" pack to the same number and a tie proves nothing
// about equality.
std::uint64_t big_endian(std::string_view key, std::size_t from) {
  std::uint64_t n = 0;
  for (std::size_t i = from; i < from + 8; ++i)
    n = n << 8 | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
  return n;
}

std::size_t shared_start(std::span<const std::string_view> keys) {
  if (keys.empty()) return 0;
  const std::string_view first = keys.front();
  std::size_t common = first.size();
  for (const std::string_view key : keys) {
    const std::size_t most = std::min(common, key.size());
    common = static_cast<std::size_t>(std::mismatch(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(most),
                                                    key.begin())
                                          .first -
                                      first.begin());
  }
  return common;
}

}  // namespace

std::vector<ByteOrdered> in_byte_order(std::span<const std::string_view> keys) {
  const std::size_t from = shared_start(keys);
  std::vector<ByteOrdered> order;
  order.reserve(keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i)
    order.push_back({big_endian(keys[i], from), big_endian(keys[i], from + 8), i});
  std::sort(order.begin(), order.end(), [&](const ByteOrdered& a, const ByteOrdered& b) {
    if (a.high != b.high) return a.high < b.high;
    if (a.low != b.low) return a.low < b.low;
    if (const int c = keys[a.index].compare(keys[b.index]); c != 0) return c < 0;
    // std::sort is not stable; the index keeps equal keys in the order given.
    return a.index < b.index;
  });
  return order;
}

}  // namespace quillet
