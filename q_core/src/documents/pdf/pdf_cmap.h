// ToUnicode character maps: the only source of characters for fonts whose
// codes are not taken as Latin-1. Only bfchar and bfrange are read.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "types/api_error.h"

namespace quillet {
class ReadBudget;
}

namespace quillet::pdf {

inline constexpr std::size_t kMaxMapEntries = 70'000;
// What the maps of one read may build in all. A bfrange is kept as one
// segment, not code by code, so a map is charged what it grows by: its
// segments and their texts. A hostile file could otherwise build maps of
// gigabytes, one font after another.
inline constexpr std::uint64_t kMapBytesPerRead = 128 * 1024 * 1024;
inline constexpr std::uint64_t kMapEntryOverhead = 64;

// Code to text, at most kMaxMapEntries codes, kept as sorted segments: a
// single code with its text, or a run of codes whose targets count up from
// one target (a bfrange).
class CodeMap {
public:
  CodeMap() = default;
  CodeMap(std::initializer_list<std::pair<const std::uint32_t, std::string>> entries);

  std::optional<std::string> find(std::uint32_t code) const;
  bool contains(std::uint32_t code) const { return segment_of(code) != nullptr; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // Every code with its text; for tests and small maps.
  std::map<std::uint32_t, std::string> entries() const;
  bool operator==(const CodeMap& other) const { return entries() == other.entries(); }

  struct Segment {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    std::string text;                  // a single code's text
    std::vector<std::uint16_t> units;  // a run's first target; empty for a single code
  };

private:
  friend class CodeMapBuilder;
  const Segment* segment_of(std::uint32_t code) const;

  std::vector<Segment> segments_;  // sorted, disjoint
  std::size_t size_ = 0;
};

// Parses bfchar and bfrange sections; codes whose text holds an unreadable
// character are left out. `spent` carries what the read's maps have built so
// far. Fails on the time check and when the read's maps pass
// kMapBytesPerRead.
Result<CodeMap> parse_cmap(std::string_view text, const ReadBudget& budget, std::uint64_t& spent);

std::vector<std::string_view> sections_between(std::string_view text, std::string_view begin,
                                               std::string_view end);

struct CmapToken {
  enum class Type { hex, array_open, array_close } type;
  std::string hex;  // the hex digits of a hex string
};
// The token at or after `at`, which moves past it; none at the end. Tokens
// are taken one at a time: a list of them would cost forty bytes for each
// bracket of a map that is nothing else.
std::optional<CmapToken> next_cmap_token(std::string_view text, std::size_t& at);

std::optional<std::uint32_t> hex_code(std::string_view digits);
std::optional<std::vector<std::uint16_t>> utf16_from_hex(std::string_view digits);
std::optional<std::string> text_from_utf16(const std::vector<std::uint16_t>& units);

// U+FFFD, C0 controls but TAB, LF and CR, DEL and C1 controls, private use.
bool is_unreadable_char(char32_t c);
bool all_readable(std::string_view text);

}  // namespace quillet::pdf
