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

}  // namespace

std::string mint_token(const TokenNaming& naming, Kind kind, std::string_view value,
                       const TokenTable& table, RandomSource& random) {
  return mint_token(naming, kind, value, table, [&](std::string_view text) { return table.contains(text); },
                    random);
}

std::string mint_token(const TokenNaming& naming, Kind kind, std::string_view value,
                       const TokenTable& table, const std::function<bool(std::string_view)>& holds,
                       RandomSource& random) {
  auto free_text = [&](std::string_view tag) -> std::optional<std::string> {
    std::string text = token_text(naming.name_space, kind, tag);
    if (holds(text)) return std::nullopt;
    return text;
  };
  if (naming.value_key) {
    if (auto text = free_text(value_digest(*naming.value_key, value))) return *text;
  }
  // The first draw alone, as a table with room takes it; once it is taken,
  // the other short draws come in one call, since a table of tens of
  // thousands of one kind would otherwise ask the system at every draw.
  if (auto text = free_text(random_tag(random, 2))) return *text;
  std::array<std::byte, 2 * (kShortDraws - 1)> more;
  random.fill(more);
  for (std::size_t at = 0; at < more.size(); at += 2) {
    if (auto text = free_text(tag_of(std::span(more).subspan(at, 2)))) return *text;
  }
  // A table this crowded, or a random source that keeps repeating itself:
  // wider tags, and last a count-up. Never a tag that would not parse, never
  // the text of another value's entry.
  for (int i = 0; i < kWideDraws; ++i) {
    if (auto text = free_text(random_tag(random, 4))) return *text;
  }
  // Of the table.size() + 1 texts counted up from here at most table.size()
  // are taken, so the count ends on a free one.
  auto n = static_cast<std::uint32_t>(table.size());
  while (true) {
    if (auto text = free_text(eight_digit_tag(n))) return *text;
    ++n;
  }
}

}  // namespace quillet
