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

}  // namespace quillet
