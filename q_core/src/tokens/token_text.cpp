/*
 * Writes token texts and recognises them again. parse_token decides whether a whole text is one
 * token; find_tokens cuts candidates out of a longer text and lets parse_token judge them;
 * token_over_span compares a range with the spans find_tokens gives. token_text checks nothing, so
 * what it writes parses only when its parts keep the rules of parse_token.
 */
#include "tokens/token_text.h"

#include "text/ascii.h"

#include <algorithm>

namespace quillet {
namespace {

bool is_code_char(char c) { return is_ascii_capital(c) || is_ascii_digit(c); }

bool all_of(std::string_view s, bool (*test)(char)) { return std::all_of(s.begin(), s.end(), test); }

}  // namespace

std::optional<TokenParts> parse_token(std::string_view text) {
  // The length test comes first because the markers can overlap: "__Q__" has both but only 5
  // bytes, and the subtraction below would wrap around.
  if (text.size() < kTokenOpen.size() + kTokenClose.size() || !text.starts_with(kTokenOpen) ||
      !text.ends_with(kTokenClose)) {
    return std::nullopt;
  }
  const std::string_view inner =
      text.substr(kTokenOpen.size(), text.size() - kTokenOpen.size() - kTokenClose.size());
  const std::size_t first = inner.find('_');
  if (first == std::string_view::npos) return std::nullopt;
  const std::size_t second = inner.find('_', first + 1);
  if (second == std::string_view::npos || inner.find('_', second + 1) != std::string_view::npos) {
    return std::nullopt;
  }
  // For "AB12_PERSON_1A2B" the underscores are at 4 and 11, so the kind code is the 11 - 4 - 1 = 6
  // characters from 5 on.
  TokenParts parts{inner.substr(0, first), inner.substr(first + 1, second - first - 1),
                   inner.substr(second + 1)};
  const bool ok = parts.name_space.size() == 4 && all_of(parts.name_space, is_ascii_alnum) &&
                  !parts.kind_code.empty() && all_of(parts.kind_code, is_code_char) &&
                  parts.tag.size() >= 4 && parts.tag.size() <= 8 && all_of(parts.tag, is_ascii_alnum);
  if (!ok) return std::nullopt;
  return parts;
}

std::vector<ByteSpan> find_tokens(std::string_view text) {
  std::vector<ByteSpan> spans;
  std::size_t pos = 0;
  while (true) {
    const std::size_t start = text.find(kTokenOpen, pos);
    if (start == std::string_view::npos) break;
    const std::size_t close = text.find(kTokenClose, start + kTokenOpen.size());
    // With no closer after this opener, no later opener can have one either.
    if (close == std::string_view::npos) break;
    const std::size_t end = close + kTokenClose.size();
    if (parse_token(text.substr(start, end - start))) spans.push_back({start, end});
    pos = end;
  }
  return spans;
}

std::optional<std::string> token_over_span(std::string_view text, std::size_t start, std::size_t end) {
  // For a token at [5, 27), a selection starting at 27 misses it, while an empty one at 10 counts
  // as inside.
  for (const ByteSpan& token : find_tokens(text))
    if (token.start < end && start < token.end) return std::string(text.substr(token.start, token.end - token.start));
  return std::nullopt;
}

std::string token_text(std::string_view name_space, Kind kind, std::string_view tag) {
  const std::string_view code = kind_token_code(kind);
  std::string out;
  out.reserve(kTokenOpen.size() + name_space.size() + code.size() + tag.size() + 2 + kTokenClose.size());
  out.append(kTokenOpen).append(name_space).append("_").append(code).append("_").append(tag).append(
      kTokenClose);
  return out;
}

}  // namespace quillet
