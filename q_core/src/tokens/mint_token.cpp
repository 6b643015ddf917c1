#include "tokens/mint_token.h"

#include "tokens/token_text.h"
#include "crypto/value_digest.h"

#include <cstdint>

namespace quillet {
namespace {

constexpr int kShortDraws = 64;
constexpr int kWideDraws = 64;

std::string random_tag(RandomSource& random, std::size_t bytes) {
  Digest drawn{};
  random.fill(std::span(drawn).first(bytes));
  return hex_prefix(drawn, bytes * 2);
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
  for (int i = 0; i < kShortDraws; ++i) {
    if (auto text = free_text(random_tag(random, 2))) return *text;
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
