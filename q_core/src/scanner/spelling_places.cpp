#include "scanner/spelling_places.h"

#include "text/ascii.h"
#include "text/key_automaton.h"
#include "text/utf8.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <limits>

namespace quillet {
namespace {

constexpr std::size_t kNotStart = std::numeric_limits<std::size_t>::max();

bool left_out(char32_t c) { return is_white_space(c) || is_hyphen_form(c); }

void append_lower(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(ascii_lower(static_cast<char>(c)));
    return;
  }
  for (const char32_t m : lower_mapping(c)) append_utf8(out, m);
}

// A spelling that begins with white space or a hyphen begins where the
// skeleton shows nothing; it is searched on its own.
bool has_key(std::string_view spelling, const std::string& key) {
  return !key.empty() && !left_out(decode_at(spelling, 0).cp);
}

// Feeds the skeleton of a text to the automaton character by character,
// without keeping it: only the text offsets of the last few skeleton bytes
// are kept, as many as the longest key spans.
template <class Found>
void each_skeleton_place(std::string_view text, const KeyAutomaton& automaton, std::size_t longest,
                         Found&& found) {
  std::size_t size = 1;
  while (size <= longest) size *= 2;
  std::vector<std::size_t> text_offset(size, kNotStart);  // by skeleton offset modulo size
  const std::size_t mask = size - 1;
  std::size_t at = 0;  // skeleton offset
  KeyAutomaton::State state = KeyAutomaton::kStart;
  std::string lowered;
  auto feed = [&](unsigned char byte, std::size_t offset) {
    text_offset[at & mask] = offset;
    state = automaton.step(state, byte);
    ++at;
    automaton.each_key_ending(state, [&](std::size_t key, std::size_t length) {
      const std::size_t start = text_offset[(at - length) & mask];
      if (start != kNotStart) found(key, start);
    });
  };
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // ASCII, nearly every byte of most texts, needs neither decoder nor tables.
    if (byte < 0x80) {
      if (!left_out(byte)) feed(static_cast<unsigned char>(ascii_lower(static_cast<char>(byte))), i);
      ++i;
      continue;
    }
    const auto c = decode_at(text, i);
    if (!left_out(c.cp)) {
      lowered.clear();
      append_lower(lowered, c.cp);
      for (std::size_t k = 0; k < lowered.size(); ++k)
        feed(static_cast<unsigned char>(lowered[k]), k == 0 ? i : kNotStart);
    }
    i += c.length;
  }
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

SpellingPlaces::SpellingPlaces(std::string_view text, std::span<const std::string> spellings)
    : text_(text), known_(spellings.size()) {
  // Reserved whole: the set views the keys, which must stay where they are.
  keys_.reserve(spellings.size());
  key_of_given_.reserve(spellings.size());
  std::size_t longest = 0;
  for (const auto& spelling : spellings) {
    std::string key = spelling_skeleton(spelling);
    const bool keyed = has_key(spelling, key);
    std::size_t at = keyed ? known_.position(key) : ViewSet::npos;
    if (keyed && at == ViewSet::npos) {
      longest = std::max(longest, key.size());
      at = keys_.size();
      keys_.push_back(std::move(key));
      known_.insert(keys_.back());
    }
    key_of_given_.push_back(at);
  }
  first_.assign(keys_.size() + 1, 0);
  if (keys_.empty()) return;
  // Found in text order, then put in place by key: each key's places stay ascending.
  std::vector<std::pair<std::uint32_t, std::size_t>> found;
  each_skeleton_place(text, KeyAutomaton(keys_), longest, [&](std::size_t key, std::size_t start) {
    found.emplace_back(static_cast<std::uint32_t>(key), start);
    ++first_[key + 1];
  });
  for (std::size_t k = 1; k < first_.size(); ++k) first_[k] += first_[k - 1];
  starts_.resize(found.size());
  std::vector<std::size_t> next(first_.begin(), first_.end() - 1);
  for (const auto& [key, start] : found) starts_[next[key]++] = start;
}

std::vector<ByteSpan> SpellingPlaces::find(std::string_view spelling) const {
  const std::string key = spelling_skeleton(spelling);
  return find_by_key(has_key(spelling, key) ? known_.position(key) : ViewSet::npos, spelling);
}

std::vector<ByteSpan> SpellingPlaces::find(std::size_t given, std::string_view spelling) const {
  if (given >= key_of_given_.size()) return find(spelling);
  return find_by_key(key_of_given_[given], spelling);
}

std::vector<ByteSpan> SpellingPlaces::find_by_key(std::size_t at, std::string_view spelling) const {
  if (at == ViewSet::npos) return find_ignoring_case(text_, spelling);
  return find_ignoring_case_at(text_, spelling,
                               std::span(starts_).subspan(first_[at], first_[at + 1] - first_[at]));
}

}  // namespace quillet
