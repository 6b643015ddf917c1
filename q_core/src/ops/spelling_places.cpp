#include "ops/spelling_places.h"

#include "text/key_automaton.h"
#include "text/utf8.h"
#include "scanner/spelling_index.h"

#include <limits>

namespace quillet {
namespace {

constexpr std::uint32_t kNotStart = std::numeric_limits<std::uint32_t>::max();

// A spelling that begins with white space or a hyphen begins where the
// skeleton shows nothing; it is searched on its own.
bool has_key(std::string_view spelling, const std::string& key) {
  if (key.empty()) return false;
  const char32_t first = decode_at(spelling, 0).cp;
  return !is_white_space(first) && !is_hyphen_form(first);
}

// The skeleton of the text, character by character, with the text offset of
// each character's first skeleton byte.
struct Skeleton {
  std::string bytes;
  std::vector<std::uint32_t> text_offset;  // kNotStart inside a character's bytes
};

Skeleton skeleton_of(std::string_view text) {
  Skeleton s;
  s.bytes.reserve(text.size());
  s.text_offset.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = decode_at(text, i).length;
    const std::string piece = spelling_skeleton(text.substr(i, length));
    if (!piece.empty()) {
      s.text_offset.push_back(static_cast<std::uint32_t>(i));
      s.text_offset.resize(s.bytes.size() + piece.size(), kNotStart);
      s.bytes += piece;
    }
    i += length;
  }
  return s;
}

}  // namespace

SpellingPlaces::SpellingPlaces(std::string_view text, const std::vector<std::string>& spellings)
    : text_(text) {
  // Offsets are kept in 32 bits; a longer text is searched the slow way.
  if (text.size() >= kNotStart) return;
  std::vector<std::string> keys;
  for (const auto& spelling : spellings) {
    std::string key = spelling_skeleton(spelling);
    if (!has_key(spelling, key) || starts_.contains(key)) continue;
    starts_.emplace(key, std::vector<std::size_t>());
    keys.push_back(std::move(key));
  }
  if (keys.empty()) return;
  const Skeleton skeleton = skeleton_of(text);
  std::vector<std::vector<std::size_t>*> found_for;
  for (const auto& key : keys) found_for.push_back(&starts_.at(key));
  KeyAutomaton(keys).each_place(skeleton.bytes, [&](std::size_t key, std::size_t start) {
    if (skeleton.text_offset[start] != kNotStart) found_for[key]->push_back(skeleton.text_offset[start]);
  });
}

std::vector<ByteSpan> SpellingPlaces::find(const std::string& spelling) const {
  const std::string key = spelling_skeleton(spelling);
  const auto it = has_key(spelling, key) ? starts_.find(key) : starts_.end();
  if (it == starts_.end()) return find_ignoring_case(text_, spelling);
  return find_ignoring_case_at(text_, spelling, it->second);
}

}  // namespace quillet
