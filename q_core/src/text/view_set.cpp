#include "text/view_set.h"

#include <algorithm>
#include <bit>
#include <functional>

namespace quillet {

ViewSet::ViewSet(std::size_t expected) {
  items_.reserve(expected);
  hashes_.reserve(expected);
  // At most half full, so probes stay short.
  slots_.assign(std::bit_ceil(std::max<std::size_t>(16, expected * 2)), 0);
}

// The slot that holds the text, or the empty slot where it would go.
std::size_t ViewSet::slot_of(std::string_view text, std::size_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    const std::uint32_t slot = slots_[at];
    if (slot == 0) return at;
    if (hashes_[slot - 1] == hash && items_[slot - 1] == text) return at;
  }
}

bool ViewSet::insert(std::string_view text) {
  const std::size_t before = items_.size();
  return place(text) == before;
}

std::size_t ViewSet::place(std::string_view text) {
  const std::size_t hash = std::hash<std::string_view>{}(text);
  const std::size_t at = slot_of(text, hash);
  if (slots_[at] != 0) return slots_[at] - 1;
  items_.push_back(text);
  hashes_.push_back(hash);
  slots_[at] = static_cast<std::uint32_t>(items_.size());
  if (items_.size() * 2 > slots_.size()) grow();
  return items_.size() - 1;
}

std::size_t ViewSet::position(std::string_view text) const {
  const std::uint32_t slot = slots_[slot_of(text, std::hash<std::string_view>{}(text))];
  return slot == 0 ? npos : slot - 1;
}

void ViewSet::grow() {
  slots_.assign(slots_.size() * 2, 0);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    std::size_t at = hashes_[i] & mask;
    while (slots_[at] != 0) at = (at + 1) & mask;
    slots_[at] = static_cast<std::uint32_t>(i + 1);
  }
}

}  // namespace quillet
