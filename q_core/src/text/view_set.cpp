/*
 * An open-addressing hash set that keeps its texts in insertion order. items_ and hashes_ run in
 * parallel, and slots_ maps a hash to a position in them. Both lookup and insertion go through
 * slot_of, and place calls grow once more than half of the slots are taken.
 */
#include "text/view_set.h"

#include <algorithm>
#include <bit>
#include <functional>

namespace quillet {
namespace {

constexpr std::uint64_t kTagBits = 0xFFFF'FFFF'0000'0000u;

std::uint64_t tag_of(std::size_t hash) { return static_cast<std::uint64_t>(hash) & kTagBits; }

// Positions are stored plus one so that 0 can mean empty; call this on a filled slot, as an empty
// one would wrap around.
std::size_t position_in(std::uint64_t slot) { return static_cast<std::size_t>(slot & 0xFFFF'FFFFu) - 1; }

std::uint64_t slot_for(std::size_t position, std::size_t hash) {
  return tag_of(hash) | static_cast<std::uint64_t>(position + 1);
}

}  // namespace

ViewSet::ViewSet(std::size_t expected) {
  items_.reserve(expected);
  hashes_.reserve(expected);
  // At most half full, so probes stay short.
  slots_.assign(std::bit_ceil(std::max<std::size_t>(16, expected * 2)), 0);
}

// The slot that holds the text, or the empty slot where it would go.
std::size_t ViewSet::slot_of(std::string_view text, std::size_t hash) const {
  // The size is a power of two, so the mask replaces a modulo.
  const std::size_t mask = slots_.size() - 1;
  const std::uint64_t tag = tag_of(hash);
  // Ends because the table keeps empty slots, being at most half full between calls.
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    const std::uint64_t slot = slots_[at];
    if (slot == 0) return at;
    if ((slot & kTagBits) == tag && items_[position_in(slot)] == text) return at;
  }
}

bool ViewSet::insert(std::string_view text) {
  const std::size_t before = items_.size();
  // A new text gets the old size as its position; a known one gets a smaller position.
  return place(text) == before;
}

std::size_t ViewSet::place(std::string_view text) {
  const std::size_t hash = std::hash<std::string_view>{}(text);
  const std::size_t at = slot_of(text, hash);
  if (slots_[at] != 0) return position_in(slots_[at]);
  items_.push_back(text);
  hashes_.push_back(hash);
  slots_[at] = slot_for(items_.size() - 1, hash);
  // With 16 slots the ninth text doubles the table to 32.
  if (items_.size() * 2 > slots_.size()) grow();
  return items_.size() - 1;
}

std::size_t ViewSet::position(std::string_view text) const {
  const std::uint64_t slot = slots_[slot_of(text, std::hash<std::string_view>{}(text))];
  return slot == 0 ? npos : position_in(slot);
}

void ViewSet::grow() {
  slots_.assign(slots_.size() * 2, 0);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    // The texts are known to differ and their hashes are kept, so no text is read or compared
    // again.
    std::size_t at = hashes_[i] & mask;
    while (slots_[at] != 0) at = (at + 1) & mask;
    slots_[at] = slot_for(i, hashes_[i]);
  }
}

}  // namespace quillet
