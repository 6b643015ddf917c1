/*
 * Starts a bench and holds the small rules other code counts on: what a real place is, how
 * counters move, and how text and request are joined. combined_text and
 * request_offset_in_combined_text make the same tests in the same order and must change together,
 * or offsets would miss the request.
 */
#include "ops/bench.h"

#include "platform/checked_math.h"
#include "text/trim.h"
#include "text/utf8.h"

namespace quillet {
bool stands_in(std::string_view text, std::size_t start, std::size_t end) {
  // The range is tested first, so the boundary checks only see offsets within the text.
  return start < end && end <= text.size() && is_char_boundary(text, start) &&
         is_char_boundary(text, end);
}

bool stands_in(const Protection& protection, std::string_view text) {
  return stands_in(text, protection.start, protection.end);
}

Bench open_bench(std::uint32_t number, RandomSource& random, std::string pack,
                 std::optional<std::string> profile) {
  Bench bench;
  bench.number = number;
  bench.pack = std::move(pack);
  bench.profile = std::move(profile);
  bench.naming = random_token_naming(random);
  return bench;
}

std::uint32_t take_number(std::uint32_t& counter) {
  const std::uint32_t taken = counter;
  counter = saturating_add<std::uint32_t>(counter, 1);
  return taken;
}

void raise_revision(Bench& bench) { bench.revision = saturating_add<std::uint32_t>(bench.revision, 1); }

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
  // The separator is 18 bytes, so after a text of 10 bytes the request starts at 28.
  return bench.text.size() + kRequestSeparator.size();
}

}  // namespace quillet
