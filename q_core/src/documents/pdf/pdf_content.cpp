#include "documents/pdf/pdf_content.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_set>

#include "documents/pdf/pdf_dictionary.h"
#include "documents/pdf/pdf_streams.h"
#include "documents/pdf/pdf_syntax.h"
#include "text/trim.h"
#include "documents/reading_frame.h"
#include "text/utf8.h"

namespace quillet::pdf {

namespace {

constexpr int kMaxFormDepth = 8;
constexpr double kEpsilon = 2.220446049250313e-16;
constexpr std::size_t kBytesPerTimeCheck = std::size_t{1} << 20;

bool is_number_char(char c) { return (c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-'; }

std::optional<double> read_real(std::string_view run) {
  if (run.empty()) return std::nullopt;
  if (run.front() == '+') {
    run.remove_prefix(1);
    if (run.empty() || run.front() == '+' || run.front() == '-') return std::nullopt;
  }
  double value = 0;
  const auto [end, ec] = std::from_chars(run.data(), run.data() + run.size(), value);
  if (ec != std::errc() || end != run.data() + run.size()) return std::nullopt;
  return value;
}

void append_latin1(std::string& out, unsigned byte) {
  if (byte < 0x80) out.push_back(static_cast<char>(byte));
  else append_utf8(out, static_cast<char32_t>(byte));
}

// The bytes of a literal string whose "(" stands before `i`; `i` ends after
// its ")" (or at the end of the content).
std::string read_literal(std::string_view c, std::size_t& i) {
  std::string out;
  std::size_t depth = 1;
  while (i < c.size()) {
    const char b = c[i++];
    if (b == '\\') {
      if (i >= c.size()) break;
      const char e = c[i];
      if (e >= '0' && e <= '7') {
        unsigned value = 0;
        for (int k = 0; k < 3 && i < c.size() && c[i] >= '0' && c[i] <= '7'; ++k, ++i)
          value = value * 8 + static_cast<unsigned>(c[i] - '0');
        if (value < 256) out.push_back(static_cast<char>(value));
        continue;
      }
      ++i;
      switch (e) {
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        // Backspace and form feed are escapes too; qpdf writes the codes 8
        // and 12 of subset fonts this way, and dropping them loses letters.
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case '(': case ')': case '\\': out.push_back(e); break;
        default: break;  // both bytes dropped
      }
      continue;
    }
    if (b == '(') {
      ++depth;
    } else if (b == ')') {
      if (--depth == 0) break;
    }
    out.push_back(b);
  }
  return out;
}

std::size_t name_end(std::string_view c, std::size_t i) {
  while (i < c.size() && !is_pdf_space(c[i]) && !is_pdf_delimiter(c[i])) ++i;
  return i;
}

std::size_t skip_space(std::string_view c, std::size_t i) {
  while (i < c.size() && is_pdf_space(c[i])) ++i;
  return i;
}

std::size_t piece_end(std::string_view c, std::size_t i) {
  while (i < c.size() && !is_pdf_space(c[i])) ++i;
  return i;
}

// Whether the content after a name reads "<number...> Tf". The operator may
// be followed directly by a delimiter, as in "/F1 10 Tf[<01>]TJ" (LibreOffice
// writes it so). Each run of non-space bytes is walked at most once per
// content, so a stream dense with names stays linear.
bool sets_font(std::string_view c, std::size_t after_name) {
  const std::size_t first = skip_space(c, after_name);
  if (first >= c.size() || c[first] < '0' || c[first] > '9') return false;
  const std::size_t second = skip_space(c, piece_end(c, first));
  if (c.substr(second, 2) != "Tf") return false;
  const std::size_t after = second + 2;
  return after == c.size() || is_pdf_space(c[after]) || is_pdf_delimiter(c[after]);
}

// The names that the content draws with "/Name Do", from one pass over its
// white-space separated pieces.
std::unordered_set<std::string_view> drawn_names(std::string_view c) {
  std::unordered_set<std::string_view> names;
  std::string_view previous;
  for (std::size_t i = skip_space(c, 0); i < c.size();) {
    const std::size_t end = piece_end(c, i);
    const std::string_view piece = c.substr(i, end - i);
    if (piece == "Do" && previous.size() >= 1 && previous.front() == '/') names.insert(previous.substr(1));
    previous = piece;
    i = skip_space(c, end);
  }
  return names;
}

// Codes of one or two bytes, big-endian; a lone last byte is a code of its own.
std::vector<std::uint32_t> literal_codes(std::string_view bytes, bool two_byte) {
  std::vector<std::uint32_t> codes;
  const std::size_t width = two_byte ? 2 : 1;
  for (std::size_t i = 0; i < bytes.size(); i += width) {
    std::uint32_t code = static_cast<unsigned char>(bytes[i]);
    if (two_byte && i + 1 < bytes.size()) code = (code << 8) | static_cast<unsigned char>(bytes[i + 1]);
    codes.push_back(code);
  }
  return codes;
}

// Codes of `width` hex digits; a shorter last group is read by itself.
std::vector<std::uint32_t> hex_codes(std::string_view digits, std::size_t width) {
  std::vector<std::uint32_t> codes;
  for (std::size_t i = 0; i < digits.size(); i += width) {
    std::uint32_t code = 0;
    for (std::size_t k = i; k < std::min(i + width, digits.size()); ++k) code = (code << 4) | hex_value(digits[k]);
    codes.push_back(code);
  }
  return codes;
}

std::string latin1_text(std::string_view bytes) {
  std::string text;
  for (char b : bytes) append_latin1(text, static_cast<unsigned char>(b));
  return text;
}

// A literal string in a simple font: Latin-1, unless it is marked as UTF-16.
std::string simple_font_text(std::string_view bytes) {
  if (bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF') {
    std::vector<std::uint16_t> units;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
      units.push_back(static_cast<std::uint16_t>((static_cast<unsigned char>(bytes[i]) << 8) |
                                                 static_cast<unsigned char>(bytes[i + 1])));
    if (auto decoded = text_from_utf16(units)) return std::move(*decoded);
  }
  return latin1_text(bytes);
}

class Run {
public:
  Run(ContentState& state, const PageFonts& fonts) : state_(state), fonts_(fonts) {}

  Result<void> scan(std::string_view c);
  std::vector<PageLine> take_lines() { return std::move(lines_); }

private:
  // Marks where the string starts; false (after counting its codes as
  // unreadable) when no font is set.
  bool begin_show(std::uint64_t codes_without_font);
  Result<void> show_mapped(const std::vector<std::uint32_t>& codes, bool latin1_fallback);
  Result<void> show_literal(const std::string& bytes);
  Result<void> show_hex(const std::string& digits);
  Result<void> append(std::string_view text);
  void push_count(std::uint64_t count) {
    lines_.emplace_back(count);
    note_item();
  }
  // A page of more items than its text may hold bytes is refused as the
  // text would be, before it piles up in memory.
  void note_item() { overflow_ = overflow_ || ++state_.items > kTextLimitBytes; }
  void flush_line();
  Result<void> break_or_space(double new_y);
  void split_at_mark();
  void select_font(std::string_view name_bytes);

  ContentState& state_;
  const PageFonts& fonts_;
  bool in_text_ = false;
  bool shown_ = false;
  double y_ = 0;
  std::optional<double> last_y_;
  std::string line_;
  std::size_t mark_ = 0;
  bool has_font_ = false;
  const FontMap* mapped_ = nullptr;
  bool needs_map_ = false;
  std::vector<PageLine> lines_;
  bool overflow_ = false;
};

void Run::select_font(std::string_view name_bytes) {
  // Each byte of a name is a Latin-1 character, as in the page's own text.
  const std::string key = latin1_text(name_bytes);
  has_font_ = true;
  const auto it = fonts_.mapped.find(key);
  mapped_ = it == fonts_.mapped.end() ? nullptr : &it->second;
  needs_map_ = fonts_.needs_map.contains(key);
}

Result<void> Run::append(std::string_view text) {
  line_.append(text);
  if (state_.text_bytes + line_.size() > kTextLimitBytes) return fail(text_too_large());
  return {};
}

void Run::flush_line() {
  const std::string_view trimmed = trim_white_space(line_);
  if (!trimmed.empty()) {
    state_.text_bytes += trimmed.size();
    lines_.emplace_back(std::string(trimmed));
    note_item();
  }
  line_.clear();
}

Result<void> Run::break_or_space(double new_y) {
  // A line whose position was dropped by T* or a new text object ends at the
  // next position, so its last word is not glued to the next line's first.
  if ((last_y_ && std::fabs(new_y - *last_y_) > kEpsilon) || (!last_y_ && !line_.empty())) {
    flush_line();
  } else if (last_y_ && !line_.empty() && line_.back() != '\n' && line_.back() != ' ') {
    if (auto ok = append(" "); !ok) return ok;
  }
  last_y_ = new_y;
  return {};
}

void Run::split_at_mark() {
  if (mark_ > 0 && shown_) {
    if (line_.size() >= mark_) {
      std::string rest = line_.substr(mark_);
      line_.resize(mark_);
      flush_line();
      line_ = std::move(rest);
    } else {
      line_.clear();
    }
  }
  mark_ = 0;
}

bool Run::begin_show(std::uint64_t codes_without_font) {
  mark_ = line_.size();
  shown_ = true;
  if (!has_font_) push_count(codes_without_font);
  return has_font_;
}

Result<void> Run::show_mapped(const std::vector<std::uint32_t>& codes, bool latin1_fallback) {
  const CodeMap& map = *mapped_->to_unicode;
  std::uint64_t missing = 0;
  std::string text;
  for (const std::uint32_t code : codes) {
    if (const auto hit = map.find(code); hit != map.end()) {
      text += hit->second;
    } else if (latin1_fallback && (code == 0x09 || code == 0x0A || code == 0x0D ||
                                   (code >= 0x20 && code <= 0x7E) || code >= 0xA0)) {
      append_latin1(text, code);
    } else {
      ++missing;
    }
  }
  if (missing > 0) push_count(missing);
  return append(text);
}

Result<void> Run::show_literal(const std::string& bytes) {
  if (!begin_show(bytes.size())) return {};
  if (needs_map_) {
    push_count((bytes.size() + 1) / 2);
    return {};
  }
  if (mapped_) return show_mapped(literal_codes(bytes, mapped_->two_byte), !mapped_->two_byte);
  return append(simple_font_text(bytes));
}

Result<void> Run::show_hex(const std::string& digits) {
  if (!begin_show((digits.size() + 1) / 2)) return {};
  if (mapped_) return show_mapped(hex_codes(digits, mapped_->two_byte ? 4 : 2), false);
  if (needs_map_) {
    push_count((digits.size() + 3) / 4);
    return {};
  }
  std::string text;
  for (const std::uint32_t code : hex_codes(digits, 2)) append_latin1(text, code);
  return append(text);
}

Result<void> Run::scan(std::string_view c) {
  std::size_t i = 0;
  std::size_t next_check = kBytesPerTimeCheck;
  while (i < c.size()) {
    if (overflow_) return fail(text_too_large());
    if (i >= next_check) {
      if (auto late = state_.budget.check_time(); !late) return late;
      next_check = i + kBytesPerTimeCheck;
    }
    const char b = c[i];
    switch (b) {
      case '(': {
        ++i;
        const std::string bytes = read_literal(c, i);
        if (in_text_) {
          if (auto ok = show_literal(bytes); !ok) return ok;
        }
        continue;
      }
      case '<': {
        if (i + 1 < c.size() && c[i + 1] == '<') {
          i += 2;
          continue;
        }
        ++i;
        const std::string digits = read_hex_string(c, i);
        if (in_text_) {
          if (auto ok = show_hex(digits); !ok) return ok;
        }
        continue;
      }
      case '/': {
        const std::size_t end = name_end(c, i + 1);
        if (sets_font(c, end)) select_font(c.substr(i + 1, end - i - 1));
        i = end;
        continue;
      }
      case 'B':
      case 'E':
        if (i + 1 < c.size() && c[i + 1] == 'T') {
          in_text_ = b == 'B';
          if (in_text_) {
            shown_ = false;
            y_ = 0;
          }
          i += 2;
          continue;
        }
        break;
      case 'T':
        if (operator_at(c, i, "Td") || operator_at(c, i, "TD")) {
          const auto v = numbers_before(c, i, 2);
          if (v.size() == 2) y_ += v[1];
          if (auto ok = break_or_space(y_); !ok) return ok;
          i += 2;
          continue;
        }
        if (operator_at(c, i, "T*")) {
          flush_line();
          last_y_.reset();
          i += 2;
          continue;
        }
        if (operator_at(c, i, "Tm")) {
          const auto v = numbers_before(c, i, 6);
          if (v.size() == 6) {
            y_ = v[5];
            if (auto ok = break_or_space(y_); !ok) return ok;
          }
          i += 2;
          continue;
        }
        break;
      case '\'':
      case '"':
        if (in_text_) split_at_mark();
        break;
      default:
        break;
    }
    ++i;
  }
  flush_line();
  if (overflow_) return fail(text_too_large());
  return {};
}

Result<void> run_forms(ContentState& state, const std::string& dictionary, std::string_view content,
                       const PageFonts& fonts, int depth) {
  const auto entries = named_references(
      entry_dictionary(state.objects, resources_of(state.objects, dictionary), "/XObject"));
  if (entries.empty()) return {};
  const auto drawn = drawn_names(content);
  for (const auto& [name, number] : entries) {
    if (std::find(state.forms_in_progress.begin(), state.forms_in_progress.end(), number) !=
        state.forms_in_progress.end())
      continue;
    if (!drawn.contains(name)) continue;
    // Many names may draw one large object: each searches its dictionary,
    // and a damaged form unpacks each time and runs never.
    if (auto late = state.budget.check_time(); !late) return late;
    const PdfObject* form = find_object(state.objects, number);
    if (!form || form->dictionary.find("/Form") == std::string::npos || !form->stream) continue;
    auto data = decode_stream(form->dictionary, *form->stream, number, StreamKind::formXObject, state.budget);
    if (!data) return fail(data.error());
    if (!*data) continue;
    auto own = load_pdf_font(state.objects, form->dictionary, state.budget, state.cmaps);
    if (!own) return fail(own.error());
    PageFonts merged = fonts;
    for (auto& [font_name, map] : own->mapped) merged.mapped.insert_or_assign(font_name, std::move(map));
    merged.needs_map.merge(own->needs_map);
    merged.remapped.merge(own->remapped);
    state.forms_in_progress.push_back(number);
    auto done = run_content_stream(state, form->dictionary, **data, merged, depth + 1);
    state.forms_in_progress.pop_back();
    if (!done) return done;
  }
  return {};
}

}  // namespace

Result<void> run_content_stream(ContentState& state, const std::string& dictionary,
                                std::string_view content, const PageFonts& fonts, int depth) {
  if (auto late = state.budget.check_time(); !late) return late;
  Run run(state, fonts);
  if (auto done = run.scan(content); !done) return done;
  for (auto& line : run.take_lines()) state.lines.push_back(std::move(line));
  if (depth < kMaxFormDepth) return run_forms(state, dictionary, content, fonts, depth);
  return {};
}

std::vector<double> numbers_before(std::string_view content, std::size_t offset, std::size_t n) {
  std::vector<double> numbers;
  std::size_t pos = std::min(offset, content.size());
  while (numbers.size() < n) {
    while (pos > 0 && is_pdf_space(content[pos - 1])) --pos;
    if (pos == 0) break;
    const std::size_t end = pos;
    while (pos > 0 && is_number_char(content[pos - 1])) --pos;
    const auto value = read_real(content.substr(pos, end - pos));
    if (!value) break;
    numbers.push_back(*value);
  }
  return {numbers.rbegin(), numbers.rend()};
}

bool operator_at(std::string_view content, std::size_t offset, std::string_view op) {
  if (content.substr(offset, op.size()) != op) return false;
  if (offset > 0) {
    const char before = content[offset - 1];
    if (!is_pdf_space(before) && before != ')' && before != '>' && before != ']') return false;
  }
  const std::size_t after = offset + op.size();
  return after >= content.size() || is_pdf_space(content[after]) || is_pdf_delimiter(content[after]);
}

}  // namespace quillet::pdf
