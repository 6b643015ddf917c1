#include "documents/pdf/pdf_content.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <memory>
#include <unordered_set>

#include "documents/pdf/pdf_dictionary.h"
#include "documents/pdf/pdf_line.h"
#include "documents/pdf/pdf_streams.h"
#include "documents/pdf/pdf_syntax.h"
#include "text/trim.h"
#include "documents/reading_frame.h"
#include "text/utf8.h"

namespace quillet::pdf {

namespace {

constexpr int kMaxFormDepth = 8;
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

// The font size when the content after a name reads "<number> Tf". The
// operator may be followed directly by a delimiter, as in "/F1 10 Tf[<01>]TJ"
// (LibreOffice writes it so). Each run of non-space bytes is walked at most
// once per content, so a stream dense with names stays linear.
std::optional<double> font_size_after(std::string_view c, std::size_t after_name) {
  const std::size_t first = skip_space(c, after_name);
  if (first >= c.size() || c[first] < '0' || c[first] > '9') return std::nullopt;
  const std::size_t first_end = piece_end(c, first);
  const std::size_t second = skip_space(c, first_end);
  if (c.substr(second, 2) != "Tf") return std::nullopt;
  const std::size_t after = second + 2;
  if (after != c.size() && !is_pdf_space(c[after]) && !is_pdf_delimiter(c[after])) return std::nullopt;
  // A size that is no number still sets the font; its glyphs then have no size.
  return read_real(c.substr(first, first_end - first)).value_or(0);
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

// An affine matrix [a b c d e f] as PDF writes them: a point (x, y) maps to
// (a x + c y + e, b x + d y + f).
struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

  // this, then m.
  Matrix then(const Matrix& m) const {
    return {a * m.a + b * m.c,       a * m.b + b * m.d,       c * m.a + d * m.c,
            c * m.b + d * m.d,       e * m.a + f * m.c + m.e, e * m.b + f * m.d + m.f};
  }
  void translate(double tx, double ty) {
    e += tx * a + ty * c;
    f += tx * b + ty * d;
  }
};

Matrix matrix_of(const std::vector<double>& v) { return {v[0], v[1], v[2], v[3], v[4], v[5]}; }

// The parts of the graphics state that place text, saved by q and restored by Q.
// The font stays as it was, as it always has here: writers set it inside each
// text object.
struct PlacementState {
  Matrix ctm;
  double char_spacing = 0;
  double word_spacing = 0;
  double scale = 1;  // Tz / 100
  double leading = 0;
  double rise = 0;
};

constexpr std::size_t kMaxSavedStates = 64;
// A TJ displacement of this part of an em or more (written as -200 and
// below) parts two strings by a word.
constexpr double kWordDisplacement = 0.2;

// Whether the array opening at `open` is the operand of TJ: its "]" comes
// before any other "[" (strings skipped) and TJ follows it.
bool is_tj_array(std::string_view c, std::size_t open) {
  std::size_t i = open + 1;
  while (i < c.size()) {
    const char b = c[i];
    if (b == '[') return false;
    if (b == ']') break;
    if (b == '(') {
      ++i;
      read_literal(c, i);
      continue;
    }
    if (b == '<') {
      ++i;
      while (i < c.size() && c[i] != '>') ++i;
    }
    ++i;
  }
  if (i >= c.size()) return false;
  const std::size_t op = skip_space(c, i + 1);
  if (c.substr(op, 2) != "TJ") return false;
  return op + 2 == c.size() || is_pdf_space(c[op + 2]) || is_pdf_delimiter(c[op + 2]);
}

// The fonts a content stream can select: a form's own, then those of what
// draws it, out to the page's. A form's font of a name hides the outer one.
struct FontScope {
  const PageFonts& fonts;
  const FontScope* outer = nullptr;
};

ApiError rtl_unordered(std::uint32_t page) {
  return page_refused(page, "a line of right-to-left text on it cannot be put in reading order with confidence "
                            "from where its glyphs stand");
}

// ---- The tokenizer step ----

// What stands at one place of a content stream, as far as its text goes.
enum class TokenKind : std::uint8_t {
  String,      // (...): `bytes` holds what it says
  HexString,   // <...>: `bytes` holds its digits
  Name,        // /Name: `name` holds it without the slash
  ArrayOpen,   // [
  ArrayClose,  // ]
  Number,      // a run of digits, signs and points
  Operator,    // kOperators[op]
  Other,       // "<<", or any other byte
};

struct Token {
  TokenKind kind = TokenKind::Other;
  std::size_t start = 0;
  std::size_t end = 0;  // where the next token is looked for
  std::string bytes;
  std::string_view name;
  std::size_t op = 0;
};

class Run {
public:
  Run(ContentState& state, const FontScope& fonts) : state_(state), fonts_(fonts) {}

  Result<void> scan(std::string_view c);
  std::vector<PageLine> take_lines() { return std::move(lines_); }

  // The operators, called through kOperators with the content and the
  // operator's offset in it; their operands stand written before it.
  Result<void> begin_text(std::string_view c, std::size_t at);
  Result<void> end_text(std::string_view c, std::size_t at);
  Result<void> begin_marked(std::string_view c, std::size_t at);
  Result<void> end_marked(std::string_view c, std::size_t at);
  Result<void> move_line(std::string_view c, std::size_t at);
  Result<void> move_line_and_lead(std::string_view c, std::size_t at);
  Result<void> next_line(std::string_view c, std::size_t at);
  Result<void> set_text_matrix(std::string_view c, std::size_t at);
  // Tc, Tw, TL and Ts: the one number before them into their field.
  template <double PlacementState::*Field>
  Result<void> set_placement(std::string_view c, std::size_t at) {
    if (const auto v = numbers_before(c, at, 1); v.size() == 1) placement_.*Field = v[0];
    return {};
  }
  Result<void> set_scale(std::string_view c, std::size_t at);
  Result<void> concatenate_matrix(std::string_view c, std::size_t at);
  Result<void> save_state(std::string_view c, std::size_t at);
  Result<void> restore_state(std::string_view c, std::size_t at);

private:
  Result<std::size_t> take(std::string_view c, const Token& token);
  std::size_t take_name(std::string_view c, const Token& token);
  void displace(std::string_view number);
  Result<void> show_literal(const std::string& bytes);
  Result<void> show_hex(const std::string& digits);
  Result<void> show_codes(const std::vector<std::uint32_t>& codes, bool literal);
  Result<void> place(std::string_view text, double tx);
  void advance(std::uint32_t code, bool one_byte);
  double glyph_advance(std::uint32_t code, bool one_byte) const;
  Result<void> quote_ahead(std::string_view c, std::size_t string_start, std::size_t after);
  Result<void> to_next_line();
  void push_count(std::uint64_t count) {
    lines_.emplace_back(count);
    note_item();
  }
  // A page of more items than its text may hold bytes is refused as the
  // text would be, before it piles up in memory.
  void note_item() { overflow_ = overflow_ || ++state_.items > kTextLimitBytes; }
  Result<void> flush_line();
  Result<void> order_right_to_left_lines();
  void select_font(std::string_view name_bytes, double size);
  Result<void> add_glyph(const PlacedGlyph& glyph);

  ContentState& state_;
  const FontScope& fonts_;
  bool in_text_ = false;
  bool in_tj_ = false;
  bool moved_ = false;
  PlacementState placement_;
  std::vector<PlacementState> saved_;
  std::size_t unsaved_ = 0;  // q past kMaxSavedStates, matched by Q before any restore
  Matrix tm_;
  Matrix tlm_;
  double font_size_ = 0;
  bool has_font_ = false;
  const FontMap* font_ = nullptr;
  bool needs_map_ = false;
  LineBuilder line_;
  std::vector<PageLine> lines_;
  // Lines that hold right-to-left text wait, at their place in lines_, until
  // the run's other lines show how each is aligned.
  std::vector<std::pair<std::size_t, TakenLine>> unordered_;
  std::vector<LineSpan> spans_;
  bool overflow_ = false;
  // Marked content with /ActualText: its glyphs stand for that text as a
  // whole (a ligature, a letter with its marks), so they are placed as one.
  std::size_t marked_depth_ = 0;
  std::optional<std::string> pending_actual_;
  std::optional<std::string> actual_;
  std::size_t actual_depth_ = 0;
  std::optional<PlacedGlyph> actual_first_;
  double actual_low_ = 0;
  double actual_high_ = 0;
};

// How an operator is told from the bytes around it. BT and ET are taken
// wherever their two letters stand outside strings and names, so a text
// object still opens and closes when its operator touches a neighbour
// ("TjET"); the others only as whole words.
enum class Bounds : std::uint8_t { Letters, Word };

struct Operator {
  std::string_view word;
  Bounds bounds;
  Result<void> (Run::*apply)(std::string_view c, std::size_t at);
};

// Every operator the scanner acts on; all others pass as bytes.
constexpr Operator kOperators[] = {
    {"BDC", Bounds::Word, &Run::begin_marked},
    {"BMC", Bounds::Word, &Run::begin_marked},
    {"EMC", Bounds::Word, &Run::end_marked},
    {"BT", Bounds::Letters, &Run::begin_text},
    {"ET", Bounds::Letters, &Run::end_text},
    {"Td", Bounds::Word, &Run::move_line},
    {"TD", Bounds::Word, &Run::move_line_and_lead},
    {"T*", Bounds::Word, &Run::next_line},
    {"Tm", Bounds::Word, &Run::set_text_matrix},
    {"Tc", Bounds::Word, &Run::set_placement<&PlacementState::char_spacing>},
    {"Tw", Bounds::Word, &Run::set_placement<&PlacementState::word_spacing>},
    {"TL", Bounds::Word, &Run::set_placement<&PlacementState::leading>},
    {"Ts", Bounds::Word, &Run::set_placement<&PlacementState::rise>},
    {"Tz", Bounds::Word, &Run::set_scale},
    {"cm", Bounds::Word, &Run::concatenate_matrix},
    {"q", Bounds::Word, &Run::save_state},
    {"Q", Bounds::Word, &Run::restore_state},
};

// The bytes an operator of the table begins with, so that every other byte
// passes without a look at the table.
constexpr std::array<bool, 256> kOperatorStarts = [] {
  std::array<bool, 256> starts{};
  for (const Operator& op : kOperators) starts[static_cast<unsigned char>(op.word.front())] = true;
  return starts;
}();

// The operator of the table that stands at `at`, if any.
std::optional<std::size_t> operator_here(std::string_view c, std::size_t at) {
  if (!kOperatorStarts[static_cast<unsigned char>(c[at])]) return std::nullopt;
  for (std::size_t k = 0; k < std::size(kOperators); ++k) {
    const Operator& op = kOperators[k];
    const bool found = op.bounds == Bounds::Letters ? c.substr(at, op.word.size()) == op.word
                                                    : operator_at(c, at, op.word);
    if (found) return k;
  }
  return std::nullopt;
}

// The token that begins at `at` (inside the content).
Token next_token(std::string_view c, std::size_t at) {
  Token t;
  t.start = at;
  t.end = at + 1;
  switch (c[at]) {
    case '(':
      t.kind = TokenKind::String;
      t.bytes = read_literal(c, t.end);
      return t;
    case '<':
      if (at + 1 < c.size() && c[at + 1] == '<') {
        t.end = at + 2;
        return t;
      }
      t.kind = TokenKind::HexString;
      t.bytes = read_hex_string(c, t.end);
      return t;
    case '/':
      t.kind = TokenKind::Name;
      t.end = name_end(c, at + 1);
      t.name = c.substr(at + 1, t.end - at - 1);
      return t;
    case '[':
      t.kind = TokenKind::ArrayOpen;
      return t;
    case ']':
      t.kind = TokenKind::ArrayClose;
      return t;
    default:
      break;
  }
  if (is_number_char(c[at])) {
    t.kind = TokenKind::Number;
    while (t.end < c.size() && is_number_char(c[t.end])) ++t.end;
  } else if (const auto op = operator_here(c, at)) {
    t.kind = TokenKind::Operator;
    t.op = *op;
    t.end = at + kOperators[*op].word.size();
  }
  return t;
}

void Run::select_font(std::string_view name_bytes, double size) {
  // Each byte of a name is a Latin-1 character, as in the page's own text.
  const std::string key = latin1_text(name_bytes);
  has_font_ = true;
  font_size_ = std::isfinite(size) ? size : 0;
  font_ = nullptr;
  needs_map_ = false;
  for (const FontScope* scope = &fonts_; scope != nullptr; scope = scope->outer) {
    const PageFonts& fonts = scope->fonts;
    needs_map_ = needs_map_ || fonts.needs_map.contains(key);
    if (font_) continue;
    if (const auto it = fonts.mapped.find(key); it != fonts.mapped.end()) {
      font_ = &it->second;
    } else if (const auto simple = fonts.simple.find(key); simple != fonts.simple.end()) {
      font_ = &simple->second;
    }
  }
}

Result<void> Run::flush_line() {
  auto line = line_.take();
  if (!line) return fail(rtl_unordered(state_.page));
  if (line->pieces) {
    for (const VisualPiece& p : *line->pieces) state_.text_bytes += p.text.size();
    spans_.push_back(line->span);
    unordered_.emplace_back(lines_.size(), std::move(*line));
    lines_.emplace_back(std::string());
    note_item();
  } else if (!line->text.empty()) {
    state_.text_bytes += line->text.size();
    spans_.push_back(line->span);
    lines_.emplace_back(std::move(line->text));
    note_item();
  }
  return {};
}

Result<void> Run::order_right_to_left_lines() {
  for (auto& [at, line] : unordered_) {
    auto text = reading_order(line, shown_direction(line.span, spans_));
    if (!text) return fail(rtl_unordered(state_.page));
    lines_[at] = std::move(*text);
  }
  unordered_.clear();
  return {};
}

double Run::glyph_advance(std::uint32_t code, bool one_byte) const {
  const double width = font_ && font_->widths ? font_->widths->width(code) : 0;
  double tx = width * font_size_ + placement_.char_spacing;
  if (one_byte && code == 32) tx += placement_.word_spacing;
  return tx * placement_.scale;
}

void Run::advance(std::uint32_t code, bool one_byte) { tm_.translate(glyph_advance(code, one_byte), 0); }

// One glyph (or, in a font of unknown widths, one piece of a string) at the
// current text position.
Result<void> Run::place(std::string_view text, double tx) {
  const Matrix m = tm_.then(placement_.ctm);
  const double x0 = m.c * placement_.rise + m.e;
  const double y0 = m.d * placement_.rise + m.f;
  const double x1 = m.a * tx + x0;
  const double y1 = m.b * tx + y0;
  const double along = std::hypot(m.a, m.b);
  PlacedGlyph glyph;
  const std::string letters = without_ligatures(text);
  glyph.text = letters;
  glyph.x = x0;
  glyph.y = y0;
  if (along > 0 && std::isfinite(along)) {
    glyph.dir_x = m.a / along;
    glyph.dir_y = m.b / along;
  }
  glyph.advance = (x1 - x0) * glyph.dir_x + (y1 - y0) * glyph.dir_y;
  glyph.size = std::fabs(font_size_) * std::hypot(m.c, m.d);
  glyph.em = std::fabs(font_size_ * placement_.scale) * along;
  if (!std::isfinite(glyph.size)) glyph.size = 0;
  if (!std::isfinite(glyph.em)) glyph.em = 0;
  glyph.width_known = font_ && font_->widths;
  glyph.moved = moved_;
  moved_ = false;
  tm_.translate(tx, 0);
  if (actual_) {
    if (!actual_first_) {
      actual_first_ = glyph;
      actual_first_->text = {};
      actual_low_ = actual_high_ = 0;
    }
    const PlacedGlyph& first = *actual_first_;
    const double start = (glyph.x - first.x) * first.dir_x + (glyph.y - first.y) * first.dir_y;
    actual_low_ = std::min({actual_low_, start, start + glyph.advance});
    actual_high_ = std::max({actual_high_, start, start + glyph.advance});
    actual_first_->width_known = first.width_known && glyph.width_known;
    return {};
  }
  return add_glyph(glyph);
}

Result<void> Run::add_glyph(const PlacedGlyph& glyph) {
  if (line_.starts_new_line(glyph)) {
    if (auto done = flush_line(); !done) return done;
  }
  line_.add(glyph);
  if (state_.text_bytes + line_.text_bytes() > kTextLimitBytes) return fail(text_too_large());
  return {};
}

Result<void> Run::begin_marked(std::string_view, std::size_t) {
  ++marked_depth_;
  if (pending_actual_ && !actual_) {
    actual_ = std::move(pending_actual_);
    actual_depth_ = marked_depth_;
    actual_first_.reset();
  }
  pending_actual_.reset();
  return {};
}

// The end of a marked span; the end of one with /ActualText places its text
// where its glyphs stood.
Result<void> Run::end_marked(std::string_view, std::size_t) {
  if (actual_ && marked_depth_ == actual_depth_) {
    const std::string text = without_ligatures(*actual_);
    std::optional<PlacedGlyph> first = std::move(actual_first_);
    actual_.reset();
    actual_first_.reset();
    if (first && !text.empty()) {
      PlacedGlyph glyph = *first;
      glyph.text = text;
      glyph.x = first->x + actual_low_ * first->dir_x;
      glyph.y = first->y + actual_low_ * first->dir_y;
      glyph.advance = actual_high_ - actual_low_;
      if (auto ok = add_glyph(glyph); !ok) return ok;
    }
  }
  if (marked_depth_ > 0) --marked_depth_;
  return {};
}

// Codes of a mapped font (or, with no map, of a simple font read as WinAnsi
// or Latin-1), each placed where it stands.
Result<void> Run::show_codes(const std::vector<std::uint32_t>& codes, bool literal) {
  const bool one_byte = !font_ || !font_->two_byte;
  const CodeMap* map = font_ && font_->to_unicode ? font_->to_unicode.get() : nullptr;
  const bool win_ansi = font_ && font_->win_ansi && one_byte;
  std::uint64_t missing = 0;
  std::string text;
  for (const std::uint32_t code : codes) {
    text.clear();
    if (map) {
      if (auto hit = map->find(code)) text = std::move(*hit);
    }
    // A one-byte literal falls back on the font's own encoding for printable
    // codes; a simple font reads every code so.
    if (text.empty() && (!map || (literal && one_byte))) {
      if (const auto special = win_ansi ? win_ansi_char(code) : std::nullopt) {
        append_utf8(text, *special);
      } else if (!map || code == 0x09 || code == 0x0A || code == 0x0D || (code >= 0x20 && code <= 0x7E) ||
                 (code >= 0xA0 && code <= 0xFF)) {
        append_latin1(text, code);
      }
    }
    // Inside /ActualText a glyph without a character of its own is part of
    // the span's text, not an unreadable code.
    if (text.empty() && !actual_) {
      ++missing;
      advance(code, one_byte);
      continue;
    }
    if (auto ok = place(text, glyph_advance(code, one_byte)); !ok) return ok;
  }
  if (missing > 0) push_count(missing);
  return {};
}

Result<void> Run::show_literal(const std::string& bytes) {
  if (!has_font_) {
    push_count(bytes.size());
    return {};
  }
  if (needs_map_) {
    push_count((bytes.size() + 1) / 2);
    return {};
  }
  if (!font_ || !font_->to_unicode) {
    // A string marked as UTF-16 is one piece, as wide as its bytes.
    if (bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF') {
      const std::string text = simple_font_text(bytes);
      if (text != latin1_text(bytes)) {
        double tx = 0;
        for (const char b : bytes) tx += glyph_advance(static_cast<unsigned char>(b), true);
        return place(text, tx);
      }
    }
  }
  return show_codes(literal_codes(bytes, font_ && font_->two_byte), true);
}

Result<void> Run::show_hex(const std::string& digits) {
  if (!has_font_) {
    push_count((digits.size() + 1) / 2);
    return {};
  }
  if (font_ && font_->to_unicode) return show_codes(hex_codes(digits, font_->two_byte ? 4 : 2), false);
  if (needs_map_) {
    push_count((digits.size() + 3) / 4);
    return {};
  }
  return show_codes(hex_codes(digits, 2), false);
}

// The next line, by the leading.
Result<void> Run::to_next_line() {
  if (auto done = flush_line(); !done) return done;
  tlm_.translate(0, -placement_.leading);
  tm_ = tlm_;
  moved_ = true;
  return {};
}

// The quote operators move to the next line and then show their string; the
// string stands before them, so the move is made as soon as it is read.
Result<void> Run::quote_ahead(std::string_view c, std::size_t string_start, std::size_t after) {
  const std::size_t op = skip_space(c, after);
  if (op >= c.size() || (c[op] != '\'' && c[op] != '"')) return {};
  if (op + 1 < c.size() && !is_pdf_space(c[op + 1]) && !is_pdf_delimiter(c[op + 1])) return {};
  if (c[op] == '"') {
    const auto v = numbers_before(c, string_start, 2);
    if (v.size() == 2) {
      placement_.word_spacing = v[0];
      placement_.char_spacing = v[1];
    }
  }
  return to_next_line();
}

Result<void> Run::begin_text(std::string_view, std::size_t) {
  in_text_ = true;
  tm_ = tlm_ = Matrix{};
  return {};
}

Result<void> Run::end_text(std::string_view, std::size_t) {
  in_text_ = false;
  return {};
}

Result<void> Run::move_line(std::string_view c, std::size_t at) {
  if (const auto v = numbers_before(c, at, 2); v.size() == 2) {
    tlm_.translate(v[0], v[1]);
    tm_ = tlm_;
  }
  moved_ = true;
  return {};
}

// TD: Td that also sets the leading.
Result<void> Run::move_line_and_lead(std::string_view c, std::size_t at) {
  if (const auto v = numbers_before(c, at, 2); v.size() == 2) placement_.leading = -v[1];
  return move_line(c, at);
}

Result<void> Run::next_line(std::string_view, std::size_t) { return to_next_line(); }

Result<void> Run::set_text_matrix(std::string_view c, std::size_t at) {
  if (const auto v = numbers_before(c, at, 6); v.size() == 6) {
    tm_ = tlm_ = matrix_of(v);
    moved_ = true;
  }
  return {};
}

Result<void> Run::set_scale(std::string_view c, std::size_t at) {
  if (const auto v = numbers_before(c, at, 1); v.size() == 1) placement_.scale = v[0] / 100;
  return {};
}

Result<void> Run::concatenate_matrix(std::string_view c, std::size_t at) {
  if (const auto v = numbers_before(c, at, 6); v.size() == 6) placement_.ctm = matrix_of(v).then(placement_.ctm);
  return {};
}

Result<void> Run::save_state(std::string_view, std::size_t) {
  if (saved_.size() < kMaxSavedStates) {
    saved_.push_back(placement_);
  } else {
    ++unsaved_;
  }
  return {};
}

Result<void> Run::restore_state(std::string_view, std::size_t) {
  if (unsaved_ > 0) {
    --unsaved_;
  } else if (!saved_.empty()) {
    placement_ = saved_.back();
    saved_.pop_back();
  }
  return {};
}

// A TJ displacement in thousandths of an em, moving the next glyph left
// when positive.
void Run::displace(std::string_view number) {
  if (const auto n = read_real(number)) {
    tm_.translate(-*n / 1000 * font_size_ * placement_.scale, 0);
    if (-*n / 1000 >= kWordDisplacement) moved_ = true;
  }
}

// A name selects a font when "<size> Tf" follows it; /ActualText takes the
// string after it as the text of the marked span that follows, never shown
// as glyphs. Where the next token is looked for.
std::size_t Run::take_name(std::string_view c, const Token& token) {
  if (const auto size = font_size_after(c, token.end)) select_font(token.name, *size);
  if (token.name != "ActualText") return token.end;
  std::size_t at = skip_space(c, token.end);
  if (at < c.size() && c[at] == '(') {
    ++at;
    pending_actual_ = simple_font_text(read_literal(c, at));
    return at;
  }
  if (at + 1 < c.size() && c[at] == '<' && c[at + 1] != '<') {
    ++at;
    std::string bytes;
    for (const std::uint32_t code : hex_codes(read_hex_string(c, at), 2)) bytes.push_back(static_cast<char>(code));
    pending_actual_ = simple_font_text(bytes);
    return at;
  }
  return token.end;
}

// What a token does to the text; where the next one is looked for.
Result<std::size_t> Run::take(std::string_view c, const Token& token) {
  switch (token.kind) {
    case TokenKind::String:
    case TokenKind::HexString:
      if (in_text_) {
        if (auto ok = quote_ahead(c, token.start, token.end); !ok) return fail(ok.error());
        auto shown = token.kind == TokenKind::String ? show_literal(token.bytes) : show_hex(token.bytes);
        if (!shown) return fail(shown.error());
      }
      return token.end;
    case TokenKind::Name:
      return take_name(c, token);
    case TokenKind::ArrayOpen:
      in_tj_ = in_text_ && is_tj_array(c, token.start);
      return token.end;
    case TokenKind::ArrayClose:
      in_tj_ = false;
      return token.end;
    case TokenKind::Number:
      if (in_tj_) displace(c.substr(token.start, token.end - token.start));
      return token.end;
    case TokenKind::Operator:
      if (auto ok = (this->*kOperators[token.op].apply)(c, token.start); !ok) return fail(ok.error());
      return token.end;
    case TokenKind::Other:
      return token.end;
  }
  return token.end;
}

Result<void> Run::scan(std::string_view c) {
  std::size_t next_check = kBytesPerTimeCheck;
  for (std::size_t i = 0; i < c.size();) {
    if (overflow_) return fail(text_too_large());
    if (i >= next_check) {
      if (auto late = state_.budget.check_time(); !late) return late;
      next_check = i + kBytesPerTimeCheck;
    }
    auto next = take(c, next_token(c, i));
    if (!next) return fail(next.error());
    i = *next;
  }
  if (auto done = flush_line(); !done) return done;
  if (overflow_) return fail(text_too_large());
  return order_right_to_left_lines();
}

Result<void> run_scoped(ContentState& state, DictionaryText dictionary, std::string_view content,
                        const FontScope& fonts, int depth);

// The names of the forms a resource dictionary holds, parsed once per read
// where the dictionary is stored, however many pages or forms inherit it.
std::shared_ptr<const NamedEntries> form_names(ContentState& state, DictionaryText dictionary) {
  const DictionaryText entries = entry_dictionary(state.objects, resources_of(state.objects, dictionary), "/XObject");
  const auto place = stored_place(entries);
  if (place) {
    if (const auto hit = state.cache.forms.find(*place); hit != state.cache.forms.end()) return hit->second;
  }
  auto names = std::make_shared<const NamedEntries>(named_entries(entries.text));
  if (place) state.cache.forms.emplace(*place, names);
  return names;
}

// Where the names the content draws stand among the resource's names, in
// the resource's order: forms run in that order, whatever order draws them.
std::vector<std::size_t> drawn_places(const NamedEntries& names, std::string_view content) {
  std::vector<std::size_t> places;
  for (const std::string_view name : drawn_names(content)) {
    if (const auto it = names.places.find(name); it != names.places.end()) {
      places.insert(places.end(), it->second.begin(), it->second.end());
    }
  }
  std::sort(places.begin(), places.end());
  return places;
}

Result<void> run_forms(ContentState& state, DictionaryText dictionary, std::string_view content,
                       const FontScope& fonts, int depth) {
  const auto names = form_names(state, dictionary);
  if (names->pairs.empty()) return {};
  for (const std::size_t place : drawn_places(*names, content)) {
    const std::uint32_t number = names->pairs[place].second;
    if (std::find(state.forms_in_progress.begin(), state.forms_in_progress.end(), number) !=
        state.forms_in_progress.end())
      continue;
    // Many names may draw one large object: each searches its dictionary,
    // and a damaged form unpacks each time and runs never.
    if (auto late = state.budget.check_time(); !late) return late;
    const PdfObject* form = find_object(state.objects, number);
    if (!form || form->dictionary.find("/Form") == std::string::npos || !form->stream) continue;
    auto data = decode_stream(form->dictionary, *form->stream, number, StreamKind::formXObject, state.budget);
    if (!data) return fail(data.error());
    if (!*data) continue;
    if (++state.form_runs > kMaxFormRunsPerPage) {
      return fail(page_refused(state.page, "its forms draw one another more than " +
                                               std::to_string(kMaxFormRunsPerPage) + " times"));
    }
    const DictionaryText form_dictionary(form->dictionary, number);
    auto own = load_pdf_font(state.objects, form_dictionary, state.budget, state.cache);
    if (!own) return fail(own.error());
    // A form's own fonts are held to what the page's are.
    if (auto refused = unreadable_fonts(**own, state.page)) return fail(std::move(*refused));
    state.forms_in_progress.push_back(number);
    auto done = run_scoped(state, form_dictionary, **data, FontScope{**own, &fonts}, depth + 1);
    state.forms_in_progress.pop_back();
    if (!done) return done;
  }
  return {};
}

Result<void> run_scoped(ContentState& state, DictionaryText dictionary, std::string_view content,
                        const FontScope& fonts, int depth) {
  if (auto late = state.budget.check_time(); !late) return late;
  Run run(state, fonts);
  if (auto done = run.scan(content); !done) return done;
  for (auto& line : run.take_lines()) state.lines.push_back(std::move(line));
  if (depth < kMaxFormDepth) return run_forms(state, dictionary, content, fonts, depth);
  return {};
}

}  // namespace

Result<void> run_content_stream(ContentState& state, DictionaryText dictionary, std::string_view content,
                                const PageFonts& fonts, int depth) {
  return run_scoped(state, dictionary, content, FontScope{fonts}, depth);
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
