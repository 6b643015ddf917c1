#include "tokens/mint_token.h"

#include "tokens/token_text.h"
#include "crypto/value_digest.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

namespace quillet {
namespace {

constexpr int kShortDraws = 64;
constexpr int kWideDraws = 64;

std::string tag_of(std::span<const std::byte> bytes) {
  Digest drawn{};
  std::copy(bytes.begin(), bytes.end(), drawn.begin());
  return hex_prefix(drawn, bytes.size() * 2);
}

std::string random_tag(RandomSource& random, std::size_t bytes) {
  std::array<std::byte, 4> drawn{};
  const auto used = std::span(drawn).first(bytes);
  random.fill(used);
  return tag_of(used);
}

std::string eight_digit_tag(std::uint32_t n) {
  Digest d{};
  for (int i = 0; i < 4; ++i) d[i] = static_cast<std::byte>(n >> (24 - 8 * i));
  return hex_prefix(d, 8);
}

std::uint16_t tag_number(std::span<const std::byte> two) {
  return static_cast<std::uint16_t>(std::to_integer<unsigned>(two[0]) << 8 | std::to_integer<unsigned>(two[1]));
}

// `holds(text)` answers whether the table holds a token text, and
// `holds_short(tag)` the same for the text of a drawn two-byte tag under the
// naming's namespace and the kind.
template <class Holds, class HoldsShort>
std::string mint(const TokenNaming& naming, Kind kind, std::string_view value, std::size_t table_size,
                 const Holds& holds, const HoldsShort& holds_short, RandomSource& random) {
  auto free_text = [&](std::string_view tag) -> std::optional<std::string> {
    std::string text = token_text(naming.name_space, kind, tag);
    if (holds(text)) return std::nullopt;
    return text;
  };
  auto free_short = [&](std::span<const std::byte> two) -> std::optional<std::string> {
    if (holds_short(tag_number(two))) return std::nullopt;
    return token_text(naming.name_space, kind, tag_of(two));
  };
  if (naming.value_key) {
    if (auto text = free_text(value_digest(*naming.value_key, value))) return *text;
  }
  // One draw at a time: a batch that mints by the thousand draws from a
  // pool, and a crowded table, where half the draws are taken, wants two or
  // three of them, not all at once.
  for (int i = 0; i < kShortDraws; ++i) {
    std::array<std::byte, 2> two;
    random.fill(two);
    if (auto text = free_short(two)) return *text;
  }
  // A table this crowded, or a random source that keeps repeating itself:
  // wider tags, and last a count-up. Never a tag that would not parse, never
  // the text of another value's entry.
  for (int i = 0; i < kWideDraws; ++i) {
    if (auto text = free_text(random_tag(random, 4))) return *text;
  }
  // Of the table_size + 1 texts counted up from here at most table_size are
  // taken, so the count ends on a free one.
  auto n = static_cast<std::uint32_t>(table_size);
  while (true) {
    if (auto text = free_text(eight_digit_tag(n))) return *text;
    ++n;
  }
}

}  // namespace

std::string mint_token(const TokenNaming& naming, Kind kind, std::string_view value,
                       const TokenTable& table, RandomSource& random) {
  const auto holds = [&](std::string_view text) { return table.contains(text); };
  const auto holds_short = [&](std::uint16_t tag) {
    const std::array<std::byte, 2> two{static_cast<std::byte>(tag >> 8), static_cast<std::byte>(tag & 0xFF)};
    return holds(token_text(naming.name_space, kind, tag_of(two)));
  };
  return mint(naming, kind, value, table.size(), holds, holds_short, random);
}

std::string mint_token(const TokenNaming& naming, Kind kind, std::string_view value,
                       const IndexedTokens& tokens, RandomSource& random) {
  const std::string_view code = kind_token_code(kind);
  const auto holds = [&](std::string_view text) { return tokens.contains(text); };
  const auto holds_short = [&](std::uint16_t tag) { return tokens.holds_short_tag(naming.name_space, code, tag); };
  return mint(naming, kind, value, tokens.size(), holds, holds_short, random);
}

}  // namespace quillet
