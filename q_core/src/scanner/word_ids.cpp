#include "scanner/word_ids.h"

#include "platform/large_pages.h"
#include "text/text_hash.h"

#include <string_view>

namespace quillet {

WordIds::WordIds(const std::vector<WordSpan>& words) {
  ids_.reserve(words.size());
  advise_large_pages(ids_);
  std::vector<std::string_view> spellings;  // by number
  std::vector<std::uint32_t> slots(1024, 0);  // number + 1; 0 is empty
  for (const WordSpan& word : words) {
    std::size_t mask = slots.size() - 1;
    std::size_t at = text_hash(word.text) & mask;
    while (slots[at] != 0 && spellings[slots[at] - 1] != word.text) at = (at + 1) & mask;
    if (slots[at] == 0) {
      spellings.push_back(word.text);
      slots[at] = static_cast<std::uint32_t>(spellings.size());
      // At most half full, so that probes stay short.
      if (spellings.size() * 2 > slots.size()) {
        slots.assign(slots.size() * 2, 0);
        mask = slots.size() - 1;
        for (std::uint32_t n = 0; n < spellings.size(); ++n) {
          std::size_t to = text_hash(spellings[n]) & mask;
          while (slots[to] != 0) to = (to + 1) & mask;
          slots[to] = n + 1;
        }
      }
      ids_.push_back(static_cast<std::uint32_t>(spellings.size() - 1));
    } else {
      ids_.push_back(slots[at] - 1);
    }
  }
  distinct_ = spellings.size();
}

}  // namespace quillet
