/*
 * Numbers words by spelling, one entry per word in text order.
 */
#include "scanner/word_ids.h"

#include "platform/large_pages.h"
#include "text/view_set.h"

namespace quillet {

WordIds::WordIds(const std::vector<WordSpan>& words) {
  ids_.reserve(words.size());
  advise_large_pages(ids_);
  // Needed only while numbering; the ids and the final count outlive it.
  ViewSet spellings;  // by number
  for (const WordSpan& word : words) ids_.push_back(static_cast<std::uint32_t>(spellings.place(word.text)));
  distinct_ = spellings.size();
}

}  // namespace quillet
