// A growing set of byte spans no two of which overlap, asked whether a range
// overlaps one of them. Overlap is strict: spans that merely meet do not, and
// an empty range overlaps a span that strictly contains its position.
//
// A scan adds a span for every finding and protected place of a long
// document, a hundred thousand of them; a tree of spans spent more on its
// nodes than on the questions. The spans are two bitmaps over the offsets
// instead: the bytes they cover and the bytes they begin at, an eighth of a
// byte of the text each. The first few spans are only listed: an answer adds
// a handful to a long document, and two maps of its whole text cost it more
// in zeroed pages than the handful is worth.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quillet {

class DisjointSpans {
public:
  // The caller adds only spans that are not empty and overlap none held.
  void add(std::size_t start, std::size_t end) {
    if (start >= end) return;
    if (!mapped_) {
      if (listed_.size() < kListed) {
        listed_.push_back({start, end});
        return;
      }
      mapped_ = true;
      for (const auto& [s, e] : listed_) map(s, e);
      listed_.clear();
    }
    map(start, end);
  }

  // Strict overlap; an empty or backward range lies strictly inside a span
  // that holds every byte from `end` to `start` and begins before `end`.
  bool overlaps(std::size_t start, std::size_t end) const {
    if (!mapped_) {
      // One test serves both: for a range that is not empty it is sharing a byte.
      return std::any_of(listed_.begin(), listed_.end(),
                         [&](const Listed& s) { return s.start < end && start < s.end; });
    }
    return mapped_overlaps(start, end);
  }

private:
  static constexpr std::size_t kListed = 32;
  struct Listed {
    std::size_t start, end;
  };

  void map(std::size_t start, std::size_t end) {
    const std::size_t words = (end + 63) / 64;
    if (covered_.size() < words) {
      covered_.resize(words, 0);
      begins_.resize(words, 0);
    }
    begins_[start / 64] |= bit(start);
    for (std::size_t at = start; at < end;) {
      const std::size_t upto = std::min(end, (at / 64 + 1) * 64);
      covered_[at / 64] |= bits(at, upto);
      at = upto;
    }
  }

  bool mapped_overlaps(std::size_t start, std::size_t end) const {
    if (start < end) {
      // A byte of the range that a span covers is a byte both share.
      for (std::size_t at = start; at < end && at / 64 < covered_.size();) {
        const std::size_t upto = std::min(end, (at / 64 + 1) * 64);
        if (covered_[at / 64] & bits(at, upto)) return true;
        at = upto;
      }
      return false;
    }
    // An empty range (or one given backwards) lies inside a span that holds
    // every byte from `end` to `start` and begins before `end`.
    for (std::size_t at = end; at <= start; ++at) {
      if (!test(covered_, at) || test(begins_, at)) return false;
    }
    return true;
  }

  static std::uint64_t bit(std::size_t at) { return std::uint64_t{1} << (at % 64); }
  // The bits of [from, upto) within the word of `from`; `upto` is at most its end.
  static std::uint64_t bits(std::size_t from, std::size_t upto) {
    const std::size_t count = upto - from;
    const std::uint64_t run = count == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
    return run << (from % 64);
  }
  static bool test(const std::vector<std::uint64_t>& map, std::size_t at) {
    return at / 64 < map.size() && (map[at / 64] & bit(at)) != 0;
  }

  bool mapped_ = false;
  std::vector<Listed> listed_;          // while not mapped
  std::vector<std::uint64_t> covered_;  // by byte offset
  std::vector<std::uint64_t> begins_;   // where a span starts
};

}  // namespace quillet
