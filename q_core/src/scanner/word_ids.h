// The distinct words of a scanned text, numbered. Most words of a long text
// are repeats; a detector that asks the same question of every word can ask
// it once per distinct word and keep the answer by its number.
#pragma once

#include "scanner/scan_records.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quillet {

class WordIds {
public:
  // Words with the same bytes get the same number, numbers run from 0 in the
  // order of first appearance.
  explicit WordIds(const std::vector<WordSpan>& words);

  std::uint32_t operator[](std::size_t word) const { return ids_[word]; }
  std::size_t distinct() const { return distinct_; }

private:
  std::vector<std::uint32_t> ids_;  // one per word
  std::size_t distinct_ = 0;
};

// The answer to one question about the words of a text, worked out once per
// distinct word: the question must depend on the word's bytes alone.
class WordAnswers {
public:
  explicit WordAnswers(const WordIds& ids) : ids_(ids), answers_(ids.distinct(), kUnasked) {}

  // The answer for word `word`; `question()` is asked only the first time a
  // word with its bytes comes by.
  template <class Question>
  bool operator()(std::size_t word, Question&& question) {
    std::uint8_t& answer = answers_[ids_[word]];
    if (answer == kUnasked) answer = question() ? kYes : kNo;
    return answer == kYes;
  }

private:
  enum : std::uint8_t { kUnasked, kNo, kYes };
  const WordIds& ids_;
  std::vector<std::uint8_t> answers_;  // by word number
};

}  // namespace quillet
