// Whole-word search without regard to case, snapping selections to words, and
// splitting text into word spans.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace quillet {

struct ByteSpan {
  std::size_t start = 0;
  std::size_t end = 0;
  bool operator==(const ByteSpan&) const = default;
};

std::vector<ByteSpan> find_ignoring_case(std::string_view text, std::string_view word);
// The same search tried only at `starts` (ascending byte offsets). Equals
// find_ignoring_case whenever `starts` holds every offset where a match of the
// word can begin, so a caller with an index of the text skips the full walk.
std::vector<ByteSpan> find_ignoring_case_at(std::string_view text, std::string_view word,
                                            std::span<const std::size_t> starts);
ByteSpan snap_to_words(std::string_view text, std::size_t start, std::size_t end);
std::optional<ByteSpan> word_before(std::string_view text, std::size_t offset);
std::vector<ByteSpan> word_spans(std::string_view text, std::size_t start, std::size_t end);

bool inside_word_at(std::string_view text, std::size_t offset);
bool is_edge_punctuation(char32_t c);
std::size_t white_space_run(std::string_view text, std::size_t offset);

}  // namespace quillet
