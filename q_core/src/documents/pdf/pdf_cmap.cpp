#include "documents/pdf/pdf_cmap.h"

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

// Adds entries until the map is full; then every later add is refused and
// parsing stops.
class MapBuilder {
public:
  explicit MapBuilder(const ReadBudget& budget) : budget_(budget) {}

  bool full() const { return map_.size() >= kMaxMapEntries; }
  bool add(std::uint32_t code, std::string text) {
    if (full()) return false;
    map_.insert_or_assign(code, std::move(text));
    return true;
  }
  // Counts a step of a loop that a hostile map can make long.
  Result<void> step() {
    if (++steps_ % kStepsPerTimeCheck == 0) return budget_.check_time();
    return {};
  }
  CodeMap take() { return std::move(map_); }

private:
  const ReadBudget& budget_;
  CodeMap map_;
  std::uint64_t steps_ = 0;
};

std::optional<std::string> readable_target(std::string_view hex) {
  const auto units = utf16_from_hex(hex);
  if (!units) return std::nullopt;
  auto text = text_from_utf16(*units);
  if (!text || !all_readable(*text)) return std::nullopt;
  return text;
}

Result<void> read_bfchar(std::string_view section, MapBuilder& map) {
  const auto tokens = cmap_tokens(section);
  for (std::size_t i = 0; i + 1 < tokens.size(); i += 2) {
    if (auto late = map.step(); !late) return late;
    const auto& a = tokens[i];
    const auto& b = tokens[i + 1];
    if (a.type != CmapToken::Type::hex || b.type != CmapToken::Type::hex) break;
    const auto code = hex_code(a.hex);
    auto text = readable_target(b.hex);
    if (!code || !text) continue;
    if (!map.add(*code, std::move(*text))) break;
  }
  return {};
}

Result<void> read_bfrange(std::string_view section, MapBuilder& map) {
  const auto tokens = cmap_tokens(section);
  std::size_t i = 0;
  while (i + 2 < tokens.size() && !map.full()) {
    if (tokens[i].type != CmapToken::Type::hex || tokens[i + 1].type != CmapToken::Type::hex) break;
    const auto lo = hex_code(tokens[i].hex);
    const auto hi = hex_code(tokens[i + 1].hex);
    if (!lo || !hi) break;
    const auto& third = tokens[i + 2];
    if (third.type == CmapToken::Type::array_close) break;
    if (third.type == CmapToken::Type::hex) {
      i += 3;
      const auto units = utf16_from_hex(third.hex);
      if (!units || *lo > *hi) continue;
      const std::uint64_t span = std::min<std::uint64_t>(std::uint64_t{*hi} - *lo + 1, kMaxRangeCodes);
      for (std::uint64_t k = 0; k < span; ++k) {
        if (auto late = map.step(); !late) return late;
        std::vector<std::uint16_t> copy = *units;
        const std::uint64_t last = copy.back() + k;
        if (last > 0xFFFF) break;
        copy.back() = static_cast<std::uint16_t>(last);
        auto text = text_from_utf16(copy);
        if (text && all_readable(*text) && !map.add(static_cast<std::uint32_t>(*lo + k), std::move(*text)))
          return {};
      }
      continue;
    }
    // An array of targets for lo, lo + 1, ...
    std::uint32_t code = *lo;
    std::size_t j = i + 3;
    for (; j < tokens.size() && tokens[j].type == CmapToken::Type::hex; ++j) {
      if (auto late = map.step(); !late) return late;
      if (auto text = readable_target(tokens[j].hex)) {
        if (!map.add(code, std::move(*text))) return {};
      }
      if (code != UINT32_MAX) ++code;
    }
    if (j >= tokens.size() || tokens[j].type == CmapToken::Type::array_open) break;
    i = j + 1;
  }
  return {};
}

}  // namespace

Result<CodeMap> parse_cmap(std::string_view text, const ReadBudget& budget) {
  MapBuilder map(budget);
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

std::vector<CmapToken> cmap_tokens(std::string_view text) {
  std::vector<CmapToken> tokens;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '<') {
      CmapToken token{CmapToken::Type::hex, {}};
      ++i;
      while (i < text.size() && text[i] != '>') {
        if (is_hex_digit(text[i])) token.hex.push_back(text[i]);
        ++i;
      }
      ++i;
      tokens.push_back(std::move(token));
    } else {
      if (c == '[') tokens.push_back({CmapToken::Type::array_open, {}});
      else if (c == ']') tokens.push_back({CmapToken::Type::array_close, {}});
      ++i;
    }
  }
  return tokens;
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
