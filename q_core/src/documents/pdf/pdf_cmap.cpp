/*
 * Reads the bfchar and bfrange sections of a PDF font's character map into a CodeMap that turns
 * character codes into UTF-8 text. Sections are cut out of the text, split into tokens and handed
 * as segments to a builder, which keeps them sorted and free of overlaps. A long range stays one
 * segment whose last UTF-16 unit counts up with the code, and its text is made only on lookup. The
 * number of codes in a map, the bytes charged across the maps that share `spent`, and the time
 * taken are all bounded. Targets that are not readable text are left out, so looking up their
 * codes finds nothing.
 */
#include "documents/pdf/pdf_cmap.h"

#include <algorithm>
#include <iterator>

#include "documents/pdf/pdf_syntax.h"
#include "documents/reading_frame.h"
#include "text/utf8.h"

namespace quillet::pdf {

namespace {

// The most codes one range with a single target can map. A last unit has only 65,536 values, so a
// longer span could add nothing.
constexpr std::uint64_t kMaxRangeCodes = 65'536;
constexpr std::uint64_t kStepsPerTimeCheck = 1u << 16;

// Cuts at the first character that is not a hex digit; what follows is ignored rather than
// refused.
std::string_view leading_hex(std::string_view digits) {
  std::size_t n = 0;
  while (n < digits.size() && is_hex_digit(digits[n])) ++n;
  return digits.substr(0, n);
}

ApiError maps_too_large() {
  return document_refused(refusal::TextTooLarge{static_cast<std::uint32_t>(kMapBytesPerRead >> 20)},
                          "the character maps of this PDF's fonts unpack to more than " +
                              std::to_string(kMapBytesPerRead >> 20) +
                              " MiB in all, and no document needs that much");
}

// An estimate of a segment's memory: a fixed overhead, its text bytes and two bytes for each
// UTF-16 unit. A range costs the same whether it covers two codes or thousands.
std::uint64_t cost_of(const CodeMap::Segment& s) { return kMapEntryOverhead + s.text.size() + 2 * s.units.size(); }

// Both ends are inclusive.
struct UnitRun {
  std::uint32_t first;
  std::uint32_t last;
};

// The values of a target's last unit, within [from, to], for which the target
// is a readable text; `pair_high` is the unit before it when that is a high
// surrogate. Taken from the intervals of unreadable characters rather than
// code by code, so a range costs the same whatever its length.
std::vector<UnitRun> readable_units(std::uint32_t from, std::uint32_t to, std::optional<std::uint16_t> pair_high) {
  std::vector<UnitRun> holes;
  if (pair_high) {
    // After a high surrogate only 0xDC00 to 0xDFFF can complete the pair, so everything on either
    // side is a hole.
    holes = {{0x0000, 0xDBFF}, {0xE000, 0xFFFF}};
    // Planes 15 and 16 are private use but for their last two code points.
    if (*pair_high >= 0xDB80) holes.push_back({0xDC00, 0xDFFD});
  } else {
    // Tab, line feed and carriage return fall between the first holes and stay readable. The hole
    // from 0xD800 to 0xF8FF joins the surrogates, which cannot stand alone, to the private use
    // area after them.
    holes = {{0x00, 0x08}, {0x0B, 0x0C}, {0x0E, 0x1F}, {0x7F, 0x9F}, {0xD800, 0xF8FF}, {0xFFFD, 0xFFFD}};
  }
  // The walk below needs ascending holes, and the pair case may add its third one out of order.
  std::sort(holes.begin(), holes.end(), [](const UnitRun& a, const UnitRun& b) { return a.first < b.first; });
  std::vector<UnitRun> runs;
  // `at` is the first value not yet decided. From 0x7A to 0xA5 the hole 0x7F to 0x9F gives the
  // runs 0x7A to 0x7E and 0xA0 to 0xA5.
  std::uint32_t at = from;
  for (const UnitRun& h : holes) {
    if (at > to) break;
    if (h.last < at) continue;
    if (h.first > at) runs.push_back({at, std::min(to, h.first - 1)});
    at = std::max(at, h.last + 1);
  }
  if (at <= to) runs.push_back({at, to});
  return runs;
}

}  // namespace

// Adds segments in text order, a later one replacing the codes it covers,
// until the map holds kMaxMapEntries codes.
class CodeMapBuilder {
public:
  using Segment = CodeMap::Segment;

  CodeMapBuilder(const ReadBudget& budget, std::uint64_t& spent) : budget_(budget), spent_(spent) {}

  bool full() const { return size_ >= kMaxMapEntries; }

  // False when the map is full; a refusal when the read's maps grow too large.
  Result<bool> add(Segment segment) {
    if (full()) return false;
    // Codes past the cap are dropped from a run, counting every code of it
    // as new.
    const std::uint64_t room = kMaxMapEntries - size_;
    // Counted in 64 bits, because a segment over all 32-bit codes holds 2^32 of them, which would
    // wrap to 0. `room` is at least 1 here, so the shortened segment is never empty.
    if (std::uint64_t{segment.last} - segment.first + 1 > room)
      segment.last = static_cast<std::uint32_t>(segment.first + room - 1);
    std::uint64_t removed_cost = 0;
    std::uint64_t removed_codes = 0;
    std::vector<Segment> kept;
    // upper_bound finds the first segment that starts after the new one does. The one before it
    // may still reach into the new range, so it is looked at as well.
    auto it = segments_.upper_bound(segment.first);
    if (it != segments_.begin() && std::prev(it)->second.last >= segment.first) --it;
    while (it != segments_.end() && it->second.first <= segment.last) {
      Segment old = std::move(it->second);
      it = segments_.erase(it);
      removed_cost += cost_of(old);
      const std::uint32_t lo = std::max(old.first, segment.first);
      const std::uint32_t hi = std::min(old.last, segment.last);
      removed_codes += std::uint64_t{hi} - lo + 1;
      // What sticks out on either side survives as its own piece. Putting 14 to 16 over 10 to 20
      // keeps 10 to 13 and 17 to 20, and counts three codes as removed.
      if (old.first < segment.first) kept.push_back(piece(old, old.first, segment.first - 1));
      if (old.last > segment.last) kept.push_back(piece(old, segment.last + 1, old.last));
    }
    std::uint64_t added_cost = cost_of(segment);
    for (const Segment& k : kept) added_cost += cost_of(k);
    // Only growth is charged, and shrinking gives nothing back, so `spent_` never falls.
    if (added_cost > removed_cost) {
      const std::uint64_t growth = added_cost - removed_cost;
      // The min keeps the subtraction from wrapping below zero. Overlapped segments are already
      // gone at this point, so a map that has refused must be dropped, as the parse does by
      // returning the failure.
      if (growth > kMapBytesPerRead - std::min(spent_, kMapBytesPerRead)) return fail(maps_too_large());
      spent_ += growth;
    }
    size_ = size_ - removed_codes + (std::uint64_t{segment.last} - segment.first + 1);
    // The key is a plain integer, which moving the segment leaves unchanged.
    for (Segment& k : kept) segments_.emplace(k.first, std::move(k));
    segments_.emplace(segment.first, std::move(segment));
    return true;
  }

  // Counts `work` steps of a loop that a hostile map can make long.
  Result<void> step(std::uint64_t work = 1) {
    // Work is added up across calls, so one large step counts like many small ones; the budget is
    // asked again after at least 65,536 more steps.
    steps_ += work;
    if (steps_ < next_check_) return {};
    next_check_ = steps_ + kStepsPerTimeCheck;
    return budget_.check_time();
  }

  // Moves the segments out in ascending order of first code, which the binary search in
  // segment_of() relies on. The builder is not to be used afterwards.
  CodeMap take() {
    CodeMap map;
    map.segments_.reserve(segments_.size());
    for (auto& [first, segment] : segments_) map.segments_.push_back(std::move(segment));
    map.size_ = size_;
    return map;
  }

private:
  // The codes [first, last] of a segment as a segment of their own.
  static Segment piece(const Segment& s, std::uint32_t first, std::uint32_t last) {
    Segment out{first, last, s.text, s.units};
    // The target must count on from the cut: if 10 to 20 starts at unit 0x41, a piece from 17
    // starts at 0x48.
    if (!out.units.empty()) out.units.back() = static_cast<std::uint16_t>(out.units.back() + (first - s.first));
    return out;
  }

  const ReadBudget& budget_;
  // Owned by the caller and added to in place, so maps parsed with the same counter share one
  // allowance.
  std::uint64_t& spent_;
  // Keyed by first code; no two segments overlap.
  std::map<std::uint32_t, Segment> segments_;
  std::uint64_t size_ = 0;
  std::uint64_t steps_ = 0;
  std::uint64_t next_check_ = kStepsPerTimeCheck;
};

namespace {

// Gives nothing for malformed hex, broken surrogate pairs or text with an unreadable character;
// callers leave such a code unmapped.
std::optional<std::string> readable_target(std::string_view hex) {
  const auto units = utf16_from_hex(hex);
  if (!units) return std::nullopt;
  auto text = text_from_utf16(*units);
  if (!text || !all_readable(*text)) return std::nullopt;
  return text;
}

Result<bool> add_single(CodeMapBuilder& map, std::uint32_t code, std::string text) {
  // Empty units mark a segment with fixed text, which find() returns as it is.
  return map.add(CodeMap::Segment{code, code, std::move(text), {}});
}

Result<void> read_bfchar(std::string_view section, CodeMapBuilder& map) {
  std::size_t at = 0;
  while (true) {
    if (auto late = map.step(); !late) return late;
    const auto a = next_cmap_token(section, at);
    const auto b = next_cmap_token(section, at);
    if (!a || !b || a->type != CmapToken::Type::hex || b->type != CmapToken::Type::hex) break;
    const auto code = hex_code(a->hex);
    auto text = readable_target(b->hex);
    // Both tokens are already consumed, so passing over a bad pair keeps the following ones in
    // step.
    if (!code || !text) continue;
    auto added = add_single(map, *code, std::move(*text));
    if (!added) return fail(added.error());
    if (!*added) break;
  }
  return {};
}

// A bfrange with one target: the codes lo, lo + 1, ... map to the target with
// its last unit counting up, as long as that unit stays within 16 bits.
Result<bool> add_run(CodeMapBuilder& map, std::uint32_t lo, std::uint32_t hi, const std::vector<std::uint16_t>& units) {
  // Each run copies the whole target, which a hostile map makes long.
  if (auto late = map.step(units.size()); !late) return fail(late.error());
  // Needs at least one unit and lo <= hi: utf16_from_hex() never returns an empty list, and
  // read_bfrange() checks the order.
  const std::vector<std::uint16_t> prefix(units.begin(), units.end() - 1);
  std::optional<std::uint16_t> pair_high;
  if (!prefix.empty() && prefix.back() >= 0xD800 && prefix.back() <= 0xDBFF) pair_high = prefix.back();
  // A trailing high surrogate is left out of the check, since half a pair is not text by itself;
  // readable_units() judges it together with the last unit.
  const std::vector<std::uint16_t> head(prefix.begin(), prefix.end() - (pair_high ? 1 : 0));
  const auto head_text = text_from_utf16(head);
  // The head is the same for every code of the range, so if it is unreadable no code can map. That
  // is no failure, and true lets the caller go on.
  if (!head_text || !all_readable(*head_text)) return true;
  const std::uint64_t span = std::min<std::uint64_t>(std::uint64_t{hi} - lo + 1, kMaxRangeCodes);
  const std::uint32_t base = units.back();
  // A range from unit 0xFFF0 over 32 codes stops at 0xFFFF, so the codes past lo + 15 stay
  // unmapped instead of carrying into the unit before.
  const std::uint32_t top = static_cast<std::uint32_t>(std::min<std::uint64_t>(0xFFFF, base + span - 1));
  for (const UnitRun& run : readable_units(base, top, pair_high)) {
    std::vector<std::uint16_t> first = units;
    first.back() = static_cast<std::uint16_t>(run.first);
    // Each run starts from its own first unit, keeping its distance from lo. With lo 1 and base
    // 0x7A, the run 0xA0 to 0xA5 covers the codes 0x27 to 0x2C.
    auto added = map.add(CodeMap::Segment{lo + (run.first - base), lo + (run.last - base), {}, std::move(first)});
    if (!added || !*added) return added;
  }
  return true;
}

Result<void> read_bfrange(std::string_view section, CodeMapBuilder& map) {
  std::size_t at = 0;
  while (!map.full()) {
    if (auto late = map.step(); !late) return late;
    const auto first = next_cmap_token(section, at);
    const auto second = next_cmap_token(section, at);
    const auto third = next_cmap_token(section, at);
    // A missing token means the end of the section, where `at` stays, so a third token proves that
    // the first two exist.
    if (!third) break;
    if (first->type != CmapToken::Type::hex || second->type != CmapToken::Type::hex) break;
    const auto lo = hex_code(first->hex);
    const auto hi = hex_code(second->hex);
    if (!lo || !hi) break;
    if (third->type == CmapToken::Type::array_close) break;
    if (third->type == CmapToken::Type::hex) {
      const auto units = utf16_from_hex(third->hex);
      if (!units || *lo > *hi) continue;
      auto added = add_run(map, *lo, *hi, *units);
      if (!added) return fail(added.error());
      if (!*added) return {};
      continue;
    }
    // An array of targets for lo, lo + 1, ...
    std::uint32_t code = *lo;
    auto target = next_cmap_token(section, at);
    for (; target && target->type == CmapToken::Type::hex; target = next_cmap_token(section, at)) {
      if (auto late = map.step(); !late) return late;
      // An unreadable target adds nothing, but the code still advances, so later targets keep
      // their places.
      if (auto text = readable_target(target->hex)) {
        auto added = add_single(map, code, std::move(*text));
        if (!added) return fail(added.error());
        if (!*added) return {};
      }
      // Stays at the largest code rather than wrapping round to 0.
      if (code != UINT32_MAX) ++code;
    }
    // Only a closing bracket lets the next range be read; a section that ends inside the array, or
    // a nested array, stops here.
    if (!target || target->type == CmapToken::Type::array_open) break;
  }
  return {};
}

}  // namespace

CodeMap::CodeMap(std::initializer_list<std::pair<const std::uint32_t, std::string>> entries) {
  // Sorting through a map gives the ascending order segment_of() needs and leaves one entry for a
  // repeated code.
  const std::map<std::uint32_t, std::string> sorted(entries);
  for (const auto& [code, text] : sorted) segments_.push_back(Segment{code, code, text, {}});
  size_ = segments_.size();
}

const CodeMap::Segment* CodeMap::segment_of(std::uint32_t code) const {
  // With segments 10 to 20 and 30 to 40, code 25 finds the second, steps back to the first and
  // fails, as 20 is below 25.
  auto it = std::upper_bound(segments_.begin(), segments_.end(), code,
                             [](std::uint32_t c, const Segment& s) { return c < s.first; });
  if (it == segments_.begin()) return nullptr;
  --it;
  return it->last >= code ? &*it : nullptr;
}

std::optional<std::string> CodeMap::find(std::uint32_t code) const {
  const Segment* s = segment_of(code);
  if (!s) return std::nullopt;
  if (s->units.empty()) return s->text;
  std::vector<std::uint16_t> units = s->units;
  // Cannot pass 16 bits for a parsed range, since add_run() ends each segment at or before unit
  // 0xFFFF.
  units.back() = static_cast<std::uint16_t>(units.back() + (code - s->first));
  return text_from_utf16(units);
}

std::map<std::uint32_t, std::string> CodeMap::entries() const {
  std::map<std::uint32_t, std::string> out;
  for (const Segment& s : segments_) {
    // The counter is 64 bits wide so that a segment ending at the largest 32-bit code still ends
    // the loop.
    for (std::uint64_t code = s.first; code <= s.last; ++code) {
      if (auto text = find(static_cast<std::uint32_t>(code))) out.emplace(static_cast<std::uint32_t>(code), std::move(*text));
    }
  }
  return out;
}

Result<CodeMap> parse_cmap(std::string_view text, const ReadBudget& budget, std::uint64_t& spent) {
  CodeMapBuilder map(budget, spent);
  // All bfchar sections are read before any bfrange section, wherever they stand in the text, so a
  // range replaces a single mapping of the same code. A full map is returned with what it holds,
  // not refused.
  for (const auto section : sections_between(text, "beginbfchar", "endbfchar")) {
    if (map.full()) break;
    if (auto done = read_bfchar(section, map); !done) return fail(done.error());
  }
  for (const auto section : sections_between(text, "beginbfrange", "endbfrange")) {
    if (map.full()) break;
    if (auto done = read_bfrange(section, map); !done) return fail(done.error());
  }
  return map.take();
}

std::vector<std::string_view> sections_between(std::string_view text, std::string_view begin,
                                               std::string_view end) {
  std::vector<std::string_view> sections;
  std::size_t from = 0;
  while (true) {
    const std::size_t at = text.find(begin, from);
    if (at == std::string_view::npos) break;
    const std::size_t start = at + begin.size();
    const std::size_t stop = text.find(end, start);
    // A section without its end word runs to the end of the text, so a map that is cut short still
    // gives what it has.
    if (stop == std::string_view::npos) {
      sections.push_back(text.substr(start));
      break;
    }
    sections.push_back(text.substr(start, stop - start));
    from = stop;
  }
  return sections;
}

std::optional<CmapToken> next_cmap_token(std::string_view text, std::size_t& at) {
  while (at < text.size()) {
    const char c = text[at++];
    if (c == '[') return CmapToken{CmapToken::Type::array_open, {}};
    if (c == ']') return CmapToken{CmapToken::Type::array_close, {}};
    // Anything outside brackets and hex strings, such as names, numbers and white space, is passed
    // over.
    if (c != '<') continue;
    return CmapToken{CmapToken::Type::hex, read_hex_string(text, at)};
  }
  return std::nullopt;
}

std::optional<std::uint32_t> hex_code(std::string_view digits) {
  digits = leading_hex(digits);
  if (digits.empty()) return std::nullopt;
  std::uint32_t value = 0;
  for (char c : digits) {
    // Checked before the shift, which would push out the top four bits. Leading zeros do no harm,
    // but "100000000" is refused at its ninth digit.
    if (value > (UINT32_MAX >> 4)) return std::nullopt;
    value = (value << 4) | hex_value(c);
  }
  return value;
}

std::optional<std::vector<std::uint16_t>> utf16_from_hex(std::string_view digits) {
  digits = leading_hex(digits);
  // Each unit takes four digits: "00410042" gives 0x0041 and 0x0042, while "041" is refused.
  if (digits.empty() || digits.size() % 4 != 0) return std::nullopt;
  std::vector<std::uint16_t> units;
  units.reserve(digits.size() / 4);
  for (std::size_t i = 0; i < digits.size(); i += 4) {
    unsigned v = 0;
    for (std::size_t k = 0; k < 4; ++k) v = (v << 4) | hex_value(digits[i + k]);
    units.push_back(static_cast<std::uint16_t>(v));
  }
  return units;
}

std::optional<std::string> text_from_utf16(const std::vector<std::uint16_t>& units) {
  std::string text;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const std::uint16_t u = units[i];
    if (u >= 0xD800 && u <= 0xDBFF) {
      if (i + 1 >= units.size() || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF) return std::nullopt;
      // Each half carries ten bits: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200, which is
      // U+1F600.
      const char32_t cp = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      append_utf8(text, cp);
      ++i;
    } else if (u >= 0xDC00 && u <= 0xDFFF) {
      return std::nullopt;
    } else {
      append_utf8(text, u);
    }
  }
  return text;
}

bool is_unreadable_char(char32_t c) {
  if (c == 0xFFFD) return true;
  if (c < 0x20) return c != 0x09 && c != 0x0A && c != 0x0D;
  if (c >= 0x7F && c <= 0x9F) return true;
  if (c >= 0xE000 && c <= 0xF8FF) return true;
  if (c >= 0xF0000 && c <= 0xFFFFD) return true;
  return c >= 0x100000 && c <= 0x10FFFD;
}

bool all_readable(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const DecodedChar d = decode_at(text, i);
    // A length of 0 would leave `i` where it is, so the loop has to stop. Empty text counts as
    // readable, which add_run() needs for a target of a single unit.
    if (d.length == 0) break;
    if (is_unreadable_char(d.cp)) return false;
    i += d.length;
  }
  return true;
}

}  // namespace quillet::pdf
