#include "documents/pdf/pdf_cmap.h"

#include <algorithm>

#include "documents/pdf/pdf_syntax.h"
#include "documents/reading_frame.h"
#include "text/utf8.h"

namespace quillet::pdf {

namespace {

constexpr std::uint64_t kMaxRangeCodes = 65'536;
constexpr std::uint64_t kStepsPerTimeCheck = 1u << 16;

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

// Adds entries until the map is full; then every later add is refused and
// parsing stops.
class MapBuilder {
public:
  MapBuilder(const ReadBudget& budget, std::uint64_t& spent) : budget_(budget), spent_(spent) {}

  bool full() const { return map_.size() >= kMaxMapEntries; }
  // False when the map is full; a refusal when the read's maps grow too large.
  Result<bool> add(std::uint32_t code, std::string text) {
    if (full()) return false;
    const std::uint64_t cost = text.size() + kMapEntryOverhead;
    if (cost > kMapBytesPerRead - std::min(spent_, kMapBytesPerRead)) return fail(maps_too_large());
    spent_ += cost;
    map_.insert_or_assign(code, std::move(text));
    return true;
  }
  // Counts `work` steps of a loop that a hostile map can make long.
  Result<void> step(std::uint64_t work = 1) {
    steps_ += work;
    if (steps_ < next_check_) return {};
    next_check_ = steps_ + kStepsPerTimeCheck;
    return budget_.check_time();
  }
  CodeMap take() { return std::move(map_); }

private:
  const ReadBudget& budget_;
  std::uint64_t& spent_;
  CodeMap map_;
  std::uint64_t steps_ = 0;
  std::uint64_t next_check_ = kStepsPerTimeCheck;
};

std::optional<std::string> readable_target(std::string_view hex) {
  const auto units = utf16_from_hex(hex);
  if (!units) return std::nullopt;
  auto text = text_from_utf16(*units);
  if (!text || !all_readable(*text)) return std::nullopt;
  return text;
}

Result<void> read_bfchar(std::string_view section, MapBuilder& map) {
  std::size_t at = 0;
  while (true) {
    if (auto late = map.step(); !late) return late;
    const auto a = next_cmap_token(section, at);
    const auto b = next_cmap_token(section, at);
    if (!a || !b || a->type != CmapToken::Type::hex || b->type != CmapToken::Type::hex) break;
    const auto code = hex_code(a->hex);
    auto text = readable_target(b->hex);
    if (!code || !text) continue;
    auto added = map.add(*code, std::move(*text));
    if (!added) return fail(added.error());
    if (!*added) break;
  }
  return {};
}

Result<void> read_bfrange(std::string_view section, MapBuilder& map) {
  std::size_t at = 0;
  while (!map.full()) {
    const auto first = next_cmap_token(section, at);
    const auto second = next_cmap_token(section, at);
    const auto third = next_cmap_token(section, at);
    if (!third) break;
    if (first->type != CmapToken::Type::hex || second->type != CmapToken::Type::hex) break;
    const auto lo = hex_code(first->hex);
    const auto hi = hex_code(second->hex);
    if (!lo || !hi) break;
    if (third->type == CmapToken::Type::array_close) break;
    if (third->type == CmapToken::Type::hex) {
      const auto units = utf16_from_hex(third->hex);
      if (!units || *lo > *hi) continue;
      const std::uint64_t span = std::min<std::uint64_t>(std::uint64_t{*hi} - *lo + 1, kMaxRangeCodes);
      for (std::uint64_t k = 0; k < span; ++k) {
        // Each code copies the whole target, which a hostile map makes long.
        if (auto late = map.step(units->size()); !late) return late;
        std::vector<std::uint16_t> copy = *units;
        const std::uint64_t last = copy.back() + k;
        if (last > 0xFFFF) break;
        copy.back() = static_cast<std::uint16_t>(last);
        auto text = text_from_utf16(copy);
        if (!text || !all_readable(*text)) continue;
        auto added = map.add(static_cast<std::uint32_t>(*lo + k), std::move(*text));
        if (!added) return fail(added.error());
        if (!*added) return {};
      }
      continue;
    }
    // An array of targets for lo, lo + 1, ...
    std::uint32_t code = *lo;
    auto target = next_cmap_token(section, at);
    for (; target && target->type == CmapToken::Type::hex; target = next_cmap_token(section, at)) {
      if (auto late = map.step(); !late) return late;
      if (auto text = readable_target(target->hex)) {
        auto added = map.add(code, std::move(*text));
        if (!added) return fail(added.error());
        if (!*added) return {};
      }
      if (code != UINT32_MAX) ++code;
    }
    if (!target || target->type == CmapToken::Type::array_open) break;
  }
  return {};
}

}  // namespace

Result<CodeMap> parse_cmap(std::string_view text, const ReadBudget& budget, std::uint64_t& spent) {
  MapBuilder map(budget, spent);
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
    if (value > (UINT32_MAX >> 4)) return std::nullopt;
    value = (value << 4) | hex_value(c);
  }
  return value;
}

std::optional<std::vector<std::uint16_t>> utf16_from_hex(std::string_view digits) {
  digits = leading_hex(digits);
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
    if (d.length == 0) break;
    if (is_unreadable_char(d.cp)) return false;
    i += d.length;
  }
  return true;
}

}  // namespace quillet::pdf
