/*
 * Converts between byte offsets in UTF-8 text and offsets in UTF-16 units by walking character by
 * character with both counts in step. An offset that falls inside a character or past the end is
 * an error, never rounded. The free functions walk from the start of the text on each call;
 * OffsetIndex walks it once, keeps checkpoints, and then answers each question with a short walk
 * from the nearest one before it.
 */
#include "text/offsets.h"

#include "text/utf8.h"

#include <algorithm>
#include <string>

namespace quillet {
namespace {

ApiError inside_character(std::size_t units) {
  return bad_span("offset " + std::to_string(units) + " falls inside a character");
}
ApiError past_end_units(std::size_t units, std::size_t total) {
  return bad_span("offset " + std::to_string(units) + " is past the end of the text (" +
                  std::to_string(total) + " units)");
}
ApiError byte_inside_character(std::size_t bytes) {
  return bad_span("byte offset " + std::to_string(bytes) + " falls inside a character");
}
ApiError byte_past_end(std::size_t bytes) {
  return bad_span("byte offset " + std::to_string(bytes) + " is past the end");
}

// Moves one character on. ASCII, most of what a walk passes, needs no decoding.
void step(std::string_view text, std::size_t& byte, std::size_t& unit) {
  if (static_cast<unsigned char>(text[byte]) < 0x80) {
    ++byte;
    ++unit;
    return;
  }
  const auto c = decode_at(text, byte);
  unit += utf16_units(c.cp);
  byte += c.length;
}

// Walks from a known (byte, unit) position to the unit offset `target`.
Result<std::size_t> walk_units(std::string_view text, std::size_t byte, std::size_t unit,
                               std::size_t target) {
  while (byte < text.size()) {
    if (unit == target) return byte;
    // The count can jump over the target, as a character beyond U+FFFF takes two units: with one
    // at the start, target 1 is met at unit 2.
    if (unit > target) return fail(inside_character(target));
    step(text, byte, unit);
  }
  // The end of the text is a valid offset, but the loop stops before testing it.
  if (unit == target) return text.size();
  if (unit > target) return fail(inside_character(target));
  return fail(past_end_units(target, unit));
}

// Walks from a known (byte, unit) position to the byte offset `target`.
Result<std::size_t> walk_bytes(std::string_view text, std::size_t byte, std::size_t unit,
                               std::size_t target) {
  // Told apart here, since after the walk a target not yet met is taken to lie inside the last
  // character.
  if (target > text.size()) return fail(byte_past_end(target));
  while (byte < text.size()) {
    if (byte == target) return unit;
    if (byte > target) return fail(byte_inside_character(target));
    step(text, byte, unit);
  }
  if (byte == target) return unit;
  // For a text of one two-byte character, target 1 ends up here: the only step goes from byte 0 to
  // 2.
  return fail(byte_inside_character(target));
}

}  // namespace

std::size_t utf16_units(std::string_view text) {
  std::size_t byte = 0;
  std::size_t unit = 0;
  while (byte < text.size()) step(text, byte, unit);
  return unit;
}

Result<std::size_t> unit_to_byte_offset(std::string_view text, std::size_t units) {
  if (units == 0) return 0;
  return walk_units(text, 0, 0, units);
}

Result<std::size_t> byte_to_unit_offset(std::string_view text, std::size_t bytes) {
  return walk_bytes(text, 0, 0, bytes);
}

Result<std::pair<std::size_t, std::size_t>> byte_span_to_units(std::string_view text, std::size_t start,
                                                               std::size_t end) {
  auto s = byte_to_unit_offset(text, start);
  if (!s) return fail(s.error());
  auto e = byte_to_unit_offset(text, end);
  if (!e) return fail(e.error());
  return std::pair{*s, *e};
}

OffsetIndex::OffsetIndex(std::string_view text) : text_(text) {
  constexpr std::size_t kStride = 64;
  std::size_t byte = 0;
  std::size_t unit = 0;
  std::size_t next_mark = 0;
  checkpoints_.reserve(text.size() / kStride + 1);
  while (byte < text.size()) {
    // Marks fall on character starts, so the stride is a minimum. If a three-byte character begins
    // at 63, the mark is set at 66 and the next is due at 130.
    if (byte >= next_mark) {
      checkpoints_.push_back({byte, unit});
      next_mark = byte + kStride;
    }
    step(text, byte, unit);
  }
  total_units_ = unit;
  // An empty text needs one too: the lookups step back from upper_bound, which is valid only
  // because the first checkpoint is at zero in both counts.
  if (checkpoints_.empty()) checkpoints_.push_back({0, 0});
}

Result<std::size_t> OffsetIndex::unit_to_byte(std::size_t units) const {
  if (units == 0) return 0;
  // Finds the first checkpoint past the offset; the one before it is the last from which a forward
  // walk can reach the target.
  auto it = std::upper_bound(checkpoints_.begin(), checkpoints_.end(), units,
                             [](std::size_t u, const Checkpoint& c) { return u < c.unit; });
  const Checkpoint& from = *std::prev(it);
  // The checkpoint's counts are those of the whole text, so an offset past the end is still
  // reported with the full length.
  return walk_units(text_, from.byte, from.unit, units);
}

Result<std::size_t> OffsetIndex::byte_to_unit(std::size_t bytes) const {
  if (bytes > text_.size()) return fail(byte_past_end(bytes));
  auto it = std::upper_bound(checkpoints_.begin(), checkpoints_.end(), bytes,
                             [](std::size_t b, const Checkpoint& c) { return b < c.byte; });
  const Checkpoint& from = *std::prev(it);
  return walk_bytes(text_, from.byte, from.unit, bytes);
}

Result<std::pair<std::size_t, std::size_t>> OffsetIndex::byte_span_to_units(std::size_t start,
                                                                            std::size_t end) const {
  auto s = byte_to_unit(start);
  if (!s) return fail(s.error());
  auto e = byte_to_unit(end);
  if (!e) return fail(e.error());
  return std::pair{*s, *e};
}

}  // namespace quillet
