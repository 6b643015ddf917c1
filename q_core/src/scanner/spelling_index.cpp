/*
 * Reduces the text once to a lower-case skeleton and sorts the skeleton offsets where characters
 * start into hash buckets by their first four bytes. A search reduces its spelling the same way,
 * collects the text offsets where that key stands, and hands them to find_ignoring_case_at. Text
 * and spelling have to go through the same left_out and append_lower, or matches would be lost.
 */
#include "scanner/spelling_index.h"

#include "scanner/general_rules/rule_text.h"
#include "text/utf8.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace quillet {
namespace {

constexpr std::uint32_t kNotStart = std::numeric_limits<std::uint32_t>::max();
constexpr std::size_t kKeyBytes = 4;

bool left_out(char32_t c) { return is_white_space(c) || is_hyphen_form(c); }

void append_lower(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(ascii_lower(static_cast<char>(c)));
    return;
  }
  for (const char32_t m : lower_mapping(c)) append_utf8(out, m);
}

std::uint32_t key_at(const char* p) {
  std::uint32_t key = 0;
  // Copied because `p` may be unaligned; four bytes must be readable there. The machine's byte
  // order does no harm, as index and search share it.
  std::memcpy(&key, p, kKeyBytes);
  return key;
}

std::uint32_t bucket_of(std::uint32_t key, unsigned bits) {
  // The product wraps at 32 bits and its top `bits` bits are the bucket. `bits` must not be 0, as
  // a shift by 32 is undefined.
  return static_cast<std::uint32_t>((key * 2654435761u) >> (32 - bits));
}

}  // namespace

std::string spelling_skeleton(std::string_view spelling) {
  std::string out;
  for (std::size_t i = 0; i < spelling.size();) {
    const auto c = decode_at(spelling, i);
    if (!left_out(c.cp)) append_lower(out, c.cp);
    i += c.length;
  }
  return out;
}

SpellingIndex::SpellingIndex(std::string_view text) : text_(text) {
  // Offsets are kept in 32 bits; a longer text is searched the slow way.
  if (text.size() >= kNotStart / 4) return;
  // Skeleton offsets are kept in 32 bits too, and lower-casing can lengthen the text, so the limit
  // above leaves a factor of four.
  indexed_ = true;
  skeleton_.reserve(text.size());
  text_offset_.reserve(text.size());
  std::size_t starts = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = decode_at(text, i);
    if (!left_out(c.cp)) {
      append_lower(skeleton_, c.cp);
      text_offset_.push_back(static_cast<std::uint32_t>(i));
      // Keeps one entry per skeleton byte: "É" at text offset 5 becomes two bytes, with entries 5
      // and kNotStart.
      text_offset_.resize(skeleton_.size(), kNotStart);
      ++starts;
    }
    i += c.length;
  }

  // For 100000 starts the loop stops at 15 bits, as 32768 is the first power of two not below
  // 25000.
  bucket_bits_ = 10;
  while (bucket_bits_ < 22 && (std::size_t{1} << bucket_bits_) < starts / 4) ++bucket_bits_;
  const std::size_t buckets = std::size_t{1} << bucket_bits_;
  bucket_begin_.assign(buckets + 1, 0);
  // Offsets with four bytes left to hash; the test keeps the unsigned subtraction from wrapping.
  const std::size_t last = skeleton_.size() < kKeyBytes ? 0 : skeleton_.size() - kKeyBytes + 1;
  for (std::size_t s = 0; s < last; ++s) {
    // Counted one slot late, so that the running sum turns counts 2, 0, 3 into begins 0, 2, 2, 5.
    if (text_offset_[s] != kNotStart) ++bucket_begin_[bucket_of(key_at(skeleton_.data() + s), bucket_bits_) + 1];
  }
  for (std::size_t b = 0; b < buckets; ++b) bucket_begin_[b + 1] += bucket_begin_[b];
  bucket_items_.resize(bucket_begin_[buckets]);
  std::vector<std::uint32_t> fill(bucket_begin_.begin(), bucket_begin_.end() - 1);
  for (std::size_t s = 0; s < last; ++s) {
    if (text_offset_[s] == kNotStart) continue;
    bucket_items_[fill[bucket_of(key_at(skeleton_.data() + s), bucket_bits_)]++] = static_cast<std::uint32_t>(s);
  }
}

std::vector<std::size_t> SpellingIndex::possible_starts(std::string_view key) const {
  std::vector<std::size_t> starts;
  auto take = [&](std::size_t s) {
    // Different keys can share a bucket, so the whole key is compared. A match that begins inside
    // a character's mapping is dropped.
    if (text_offset_[s] != kNotStart && skeleton_.compare(s, key.size(), key) == 0) starts.push_back(text_offset_[s]);
  };
  if (key.size() >= kKeyBytes) {
    const std::uint32_t b = bucket_of(key_at(key.data()), bucket_bits_);
    for (std::uint32_t k = bucket_begin_[b]; k < bucket_begin_[b + 1]; ++k) take(bucket_items_[k]);
  } else {
    // Too short for the buckets: let find() jump between places where the
    // key's first byte stands instead of comparing at every offset.
    for (std::size_t s = skeleton_.find(key); s != std::string::npos; s = skeleton_.find(key, s + 1)) take(s);
  }
  return starts;
}

std::vector<ByteSpan> SpellingIndex::find(std::string_view spelling) const {
  if (spelling.empty()) return {};
  const char32_t first = decode_at(spelling, 0).cp;
  const std::string key = spelling_skeleton(spelling);
  // A spelling that begins with white space or a hyphen starts where the
  // skeleton shows nothing; those rare ones take the full walk.
  if (!indexed_ || key.empty() || left_out(first)) return find_ignoring_case(text_, spelling);
  return find_ignoring_case_at(text_, spelling, possible_starts(key));
}

}  // namespace quillet
