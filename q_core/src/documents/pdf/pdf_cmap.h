// ToUnicode character maps: the only source of characters for fonts whose
// codes are not taken as Latin-1. Only bfchar and bfrange are read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "types/api_error.h"

namespace quillet {
class ReadBudget;
}

namespace quillet::pdf {

inline constexpr std::size_t kMaxMapEntries = 70'000;
// What the maps of one read may build in all: each entry counts its text and
// what the table spends on it. A few bytes of bfrange make 65 536 entries,
// as long as the target each, so a hostile file could otherwise build maps
// of gigabytes, one font after another.
inline constexpr std::uint64_t kMapBytesPerRead = 128 * 1024 * 1024;
inline constexpr std::uint64_t kMapEntryOverhead = 64;

// Code to text; at most kMaxMapEntries entries.
using CodeMap = std::unordered_map<std::uint32_t, std::string>;

// Parses bfchar and bfrange sections; entries whose text holds an unreadable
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
