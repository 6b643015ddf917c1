// Finding many spellings in one long text. A whole-word search walks every
// character of the text, which for thousands of vault spellings in a long
// document is far too slow; the index walks the text once and then tries each
// spelling only where it can begin.
#pragma once

#include "text/word_search.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

class SpellingIndex {
public:
  // `text` is borrowed and must outlive the index.
  explicit SpellingIndex(std::string_view text);

  // Exactly find_ignoring_case(text, spelling).
  std::vector<ByteSpan> find(std::string_view spelling) const;

private:
  std::vector<std::size_t> possible_starts(std::string_view key) const;

  std::string_view text_;
  bool indexed_ = false;
  // The text lower-cased with white space and hyphens left out: whatever a
  // match skips or stretches over is gone, so a match's key stands here whole.
  std::string skeleton_;
  // For each skeleton byte that begins a character's lower-case mapping, the
  // text offset of that character; kNotStart elsewhere.
  std::vector<std::uint32_t> text_offset_;
  // Skeleton offsets of character starts, bucketed by their first four bytes.
  std::vector<std::uint32_t> bucket_begin_;
  std::vector<std::uint32_t> bucket_items_;
  unsigned bucket_bits_ = 0;
};

// The lower-cased spelling without white space and hyphens: what a match of
// it leaves in the skeleton of a text.
std::string spelling_skeleton(std::string_view spelling);

}  // namespace quillet
