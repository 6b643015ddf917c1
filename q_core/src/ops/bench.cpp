#include "ops/bench.h"

#include "text/trim.h"
#include "text/utf8.h"

namespace quillet {
bool stands_in(const Protection& protection, std::string_view text) {
  return protection.start < protection.end && protection.end <= text.size() &&
         is_char_boundary(text, protection.start) && is_char_boundary(text, protection.end);
}

Bench open_bench(std::uint32_t number, RandomSource& random) {
  Bench bench;
  bench.number = number;
  bench.naming = random_token_naming(random);
  return bench;
}

std::string combined_text(const Bench& bench) {
  if (bench.text.empty()) return bench.request;
  if (is_blank(bench.request)) return bench.text;
  std::string out;
  out.reserve(bench.text.size() + kRequestSeparator.size() + bench.request.size());
  out.append(bench.text).append(kRequestSeparator).append(bench.request);
  return out;
}

std::size_t request_offset_in_combined_text(const Bench& bench) {
  if (bench.text.empty()) return 0;
  if (is_blank(bench.request)) return bench.text.size();
  return bench.text.size() + kRequestSeparator.size();
}

}  // namespace quillet
