/*
 * Finds token texts in one left-to-right pass: each stretch between an opening and a closing mark
 * is checked part by part, and only those that pass yield a span.
 */
#include "scanner/token_spans_seam.h"

namespace quillet {
namespace {

bool ascii_alnum(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool code_char(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); }

template <class Test>
bool all_of(std::string_view s, Test test) {
  for (const char c : s) {
    if (!test(c)) return false;
  }
  return true;
}

bool well_formed(std::string_view inner) {
  const std::size_t a = inner.find('_');
  if (a == std::string_view::npos) return false;
  const std::size_t b = inner.find('_', a + 1);
  // Exactly two underscores may stand inside: "AB12_X_9f3c" splits at 4 and 6 into "AB12", "X" and
  // "9f3c".
  if (b == std::string_view::npos || inner.find('_', b + 1) != std::string_view::npos) return false;
  const std::string_view ns = inner.substr(0, a);
  const std::string_view code = inner.substr(a + 1, b - a - 1);
  const std::string_view tag = inner.substr(b + 1);
  return ns.size() == 4 && all_of(ns, ascii_alnum) && !code.empty() && all_of(code, code_char) &&
         tag.size() >= 4 && tag.size() <= 8 && all_of(tag, ascii_alnum);
}

}  // namespace

std::vector<ByteSpan> token_spans(std::string_view text) {
  std::vector<ByteSpan> spans;
  std::size_t pos = 0;
  while (true) {
    const std::size_t open = text.find("__Q_", pos);
    if (open == std::string_view::npos) break;
    const std::size_t close = text.find("__", open + 4);
    // With no closing mark after this opening, no later opening can have one either.
    if (close == std::string_view::npos) break;
    if (well_formed(text.substr(open + 4, close - open - 4))) spans.push_back({open, close + 2});
    // Going on behind the closing mark, whether or not the stretch passed, keeps spans disjoint
    // and moves at least six bytes each round.
    pos = close + 2;
  }
  return spans;
}

}  // namespace quillet
