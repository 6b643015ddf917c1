#include "documents/pdf/pdf_line.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "text/bidi_order.h"
#include "text/normalize.h"
#include "text/trim.h"
#include "text/utf8.h"

namespace quillet::pdf {

namespace {

constexpr double kEpsilon = 2.220446049250313e-16;
// A move across the baseline of less than this part of the font size stays
// on the line: marks and accents on a raised baseline, superscripts.
constexpr double kLineBreakPart = 0.5;
// A gap along the baseline of at least this part of an em is a word space;
// less is kerning.
constexpr double kWordSpacePart = 0.2;
// How far back a mark looks for the glyph it stands on, among glyphs sorted
// by where they begin.
constexpr int kBaseSearch = 8;
// What the app's own writer draws first on a line it draws in reading order.
constexpr std::string_view kRightToLeftMark = "\u200F";
constexpr std::string_view kLeftToRightMark = "\u200E";

float to_float(double v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<float>(std::clamp(v, -1e9, 1e9));
}

double along(double x, double y, double dx, double dy) { return x * dx + y * dy; }
double across(double x, double y, double dx, double dy) { return y * dx - x * dy; }

std::string text_of_chars(const std::vector<char32_t>& chars) {
  std::string out;
  for (const char32_t c : chars) append_utf8(out, c);
  return out;
}

// The combining form of a spacing accent drawn as a glyph of its own.
std::optional<char32_t> combining_accent(std::string_view text) {
  const auto chars = chars_of(text);
  if (chars.size() != 1) return std::nullopt;
  switch (chars[0]) {
    case 0x00A8: return 0x0308;  // diaeresis
    case 0x00B4: return 0x0301;  // acute
    case 0x0060: return 0x0300;  // grave
    case 0x02C6: return 0x0302;  // circumflex
    case 0x02DC: return 0x0303;  // tilde
    case 0x02C7: return 0x030C;  // caron
    case 0x02D8: return 0x0306;  // breve
    case 0x02DA: return 0x030A;  // ring
    case 0x00B8: return 0x0327;  // cedilla
    default: return std::nullopt;
  }
}

bool is_letter(char32_t c) { return u_isalpha(static_cast<UChar32>(c)) != 0; }

// The letter with the accent joined, composed; a dotless i under an accent is
// the i it stands for.
std::string with_accent(std::string_view letter, char32_t mark) {
  auto chars = chars_of(letter);
  if (chars.empty()) return std::string(letter);
  if (chars.back() == 0x0131) chars.back() = U'i';
  chars.push_back(mark);
  return nfc_text(text_of_chars(chars));
}

std::string with_accent_first(std::string_view text, char32_t mark) {
  const DecodedChar first = decode_at(text, 0);
  return with_accent(text.substr(0, first.length), mark) + std::string(text.substr(first.length));
}

bool is_mark_only(std::string_view text) {
  const auto chars = chars_of(text);
  return !chars.empty() && std::all_of(chars.begin(), chars.end(), [](char32_t c) {
    return u_charType(static_cast<UChar32>(c)) == U_NON_SPACING_MARK;
  });
}

bool is_left_to_right_letter(char32_t c) { return u_charDirection(static_cast<UChar32>(c)) == U_LEFT_TO_RIGHT; }

bool is_right_to_left_char(char32_t c) {
  const UCharDirection d = u_charDirection(static_cast<UChar32>(c));
  return d == U_RIGHT_TO_LEFT || d == U_RIGHT_TO_LEFT_ARABIC;
}

bool has_char(std::string_view text, bool (*test)(char32_t)) {
  const auto chars = chars_of(text);
  return std::any_of(chars.begin(), chars.end(), test);
}

bool is_digit(char32_t c) {
  const UCharDirection d = u_charDirection(static_cast<UChar32>(c));
  return d == U_EUROPEAN_NUMBER || d == U_ARABIC_NUMBER;
}

bool is_space_char(char c) { return c == ' ' || c == '\n' || c == '\t'; }

}  // namespace

bool LineBuilder::starts_new_line(const PlacedGlyph& glyph) const {
  if (records_.empty()) return false;
  if (along(glyph.dir_x, glyph.dir_y, dir_x_, dir_y_) < 0.99) return true;
  const double moved = std::fabs(across(glyph.x, glyph.y, dir_x_, dir_y_) - across_);
  const double size = std::max(glyph.size, size_);
  const double limit = size > 0 ? kLineBreakPart * size : kEpsilon;
  return !(moved <= limit);  // NaN breaks too
}

void LineBuilder::add(const PlacedGlyph& glyph) {
  if (records_.empty()) {
    dir_x_ = glyph.dir_x;
    dir_y_ = glyph.dir_y;
    across_ = across(glyph.x, glyph.y, dir_x_, dir_y_);
    size_ = glyph.size;
  }
  const float x0 = to_float(along(glyph.x, glyph.y, dir_x_, dir_y_));
  const float x1 = to_float(static_cast<double>(x0) + glyph.advance);
  if (!records_.empty() && !glyph.text.empty()) {
    const bool gap = end_known_ && glyph.em > 0 ? x0 - end_ >= kWordSpacePart * glyph.em : glyph.moved;
    if (gap && !is_space_char(text_.back()) && !is_space_char(glyph.text.front())) {
      records_.push_back({static_cast<std::uint32_t>(text_.size()), end_, end_, 0, true, true});
      text_.push_back(' ');
    }
  }
  records_.push_back({static_cast<std::uint32_t>(text_.size()), x0, x1, to_float(glyph.em), glyph.width_known, false});
  text_.append(glyph.text);
  end_ = x1;
  end_known_ = glyph.width_known;
}

std::string_view LineBuilder::text_of(std::size_t i) const {
  const std::size_t end = i + 1 < records_.size() ? records_[i + 1].offset : text_.size();
  return std::string_view(text_).substr(records_[i].offset, end - records_[i].offset);
}

std::expected<TakenLine, LineFault> LineBuilder::take() {
  TakenLine line;
  line.span.dir_x = dir_x_;
  line.span.dir_y = dir_y_;
  bool first = true;
  for (const Record& r : records_) {
    if (r.synthetic) continue;
    line.span.left = first ? r.x0 : std::min<double>(line.span.left, r.x0);
    line.span.right = first ? r.x1 : std::max<double>(line.span.right, r.x1);
    line.span.em = std::max<double>(line.span.em, r.em);
    first = false;
  }
  std::expected<TakenLine, LineFault> out(std::move(line));
  const bool right_to_left = has_right_to_left(text_);
  if (auto read = right_to_left ? in_drawn_order() : std::nullopt) {
    out->text = std::string(trim_white_space(*read));
  } else if (right_to_left) {
    auto pieces = visual_pieces();
    if (pieces) {
      out->pieces = std::move(*pieces);
      out->drawn = drawn_direction(out->span);
    } else {
      out = std::unexpected(pieces.error());
    }
  } else {
    out->text = std::string(trim_white_space(stream_order()));
  }
  text_.clear();
  records_.clear();
  end_known_ = false;
  return out;
}

// In stream order; a spacing accent whose middle stands over the next or the
// previous letter joins it.
std::string LineBuilder::stream_order() const {
  std::vector<std::string> pieces;
  pieces.reserve(records_.size());
  for (std::size_t i = 0; i < records_.size(); ++i) pieces.emplace_back(text_of(i));
  const auto covers = [&](std::size_t i, double middle) {
    const Record& r = records_[i];
    return !r.synthetic && r.width_known && r.x1 > r.x0 && r.x0 <= middle && middle <= r.x1;
  };
  for (std::size_t i = 0; i < records_.size(); ++i) {
    const Record& r = records_[i];
    if (r.synthetic || !r.width_known || r.x1 <= r.x0) continue;
    const auto mark = combining_accent(pieces[i]);
    if (!mark) continue;
    const double middle = (static_cast<double>(r.x0) + r.x1) / 2;
    if (i + 1 < records_.size() && covers(i + 1, middle) && !pieces[i + 1].empty()) {
      const auto first = chars_of(pieces[i + 1]);
      if (!first.empty() && is_letter(first.front())) {
        pieces[i + 1] = with_accent_first(pieces[i + 1], *mark);
        pieces[i].clear();
        continue;
      }
    }
    if (i > 0 && covers(i - 1, middle) && !pieces[i - 1].empty()) {
      const auto last = chars_of(pieces[i - 1]);
      if (!last.empty() && is_letter(last.back())) {
        pieces[i - 1] = with_accent(pieces[i - 1], *mark);
        pieces[i].clear();
      }
    }
  }
  std::string out;
  out.reserve(text_.size());
  for (const auto& p : pieces) out += p;
  return out;
}

// By where the glyphs stand, left to right. Marks join the glyph they stand
// on, and a glyph of no width joins the one drawn just before it (cairo draws
// a ligature's later letters so), so each cluster keeps its own order.
std::expected<std::vector<LineBuilder::Cluster>, LineFault> LineBuilder::clusters(
    std::optional<std::size_t> leaving_out, MarksJoin marks_join) const {
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::vector<std::size_t> glyphs;
  for (std::size_t i = 0; i < records_.size(); ++i) {
    if (records_[i].synthetic || i == leaving_out) continue;
    if (!records_[i].width_known) return std::unexpected(LineFault::rightToLeftUnordered);
    glyphs.push_back(i);
  }
  const auto holds = [&](std::size_t g, double x) {
    const Record& r = records_[g];
    const double slack = 0.05 * std::max<double>(r.em, 1);
    return r.x0 - slack <= x && x <= r.x1 + slack;
  };
  // Where each glyph of no width goes: the glyph drawn before it, when that
  // one's box holds it.
  std::vector<std::size_t> joined_to(records_.size(), kNone);
  for (std::size_t k = 1; k < glyphs.size(); ++k) {
    const Record& r = records_[glyphs[k]];
    const std::string_view text = text_of(glyphs[k]);
    if (r.x1 - r.x0 > 0.01 * std::max<double>(r.em, 1) || is_mark_only(text) || !has_char(text, is_letter)) continue;
    std::size_t before = glyphs[k - 1];
    if (joined_to[before] != kNone) before = joined_to[before];
    if (holds(before, r.x0)) joined_to[glyphs[k]] = before;
  }
  std::vector<Cluster> clusters;
  std::vector<std::size_t> marks;
  std::size_t last_base = kNone;
  for (const std::size_t g : glyphs) {
    if (joined_to[g] != kNone) continue;
    if (is_mark_only(text_of(g))) {
      // A mark of no width stands where its font puts the ink, often beside
      // its letter's box; the order of drawing is surer where it is the order
      // of reading.
      if (marks_join == MarksJoin::theGlyphDrawnBefore && last_base != kNone) {
        joined_to[g] = last_base;
      } else {
        marks.push_back(g);
      }
      continue;
    }
    clusters.push_back({g, std::string(text_of(g))});
    last_base = g;
  }
  std::stable_sort(clusters.begin(), clusters.end(),
                   [&](const Cluster& a, const Cluster& b) { return records_[a.base].x0 < records_[b.base].x0; });
  for (const std::size_t g : glyphs) {
    if (joined_to[g] == kNone) continue;
    const auto it = std::find_if(clusters.begin(), clusters.end(), [&](const Cluster& c) { return c.base == joined_to[g]; });
    if (it != clusters.end()) it->text.append(text_of(g));
  }
  // Each mark, in stream order, joins the base whose box holds its middle.
  for (const std::size_t m : marks) {
    const double middle = (static_cast<double>(records_[m].x0) + records_[m].x1) / 2;
    auto it = std::upper_bound(clusters.begin(), clusters.end(), middle,
                               [&](double x, const Cluster& c) { return x < records_[c.base].x0; });
    bool joined = false;
    for (int steps = 0; steps < kBaseSearch && it != clusters.begin(); ++steps) {
      --it;
      if (records_[it->base].x1 >= middle) {
        it->text.append(text_of(m));
        joined = true;
        break;
      }
    }
    // A mark beside every box joins the glyph that begins before it.
    if (!joined && !clusters.empty()) {
      auto before = std::upper_bound(clusters.begin(), clusters.end(), middle,
                                     [&](double x, const Cluster& c) { return x < records_[c.base].x0; });
      (before == clusters.begin() ? before : std::prev(before))->text.append(text_of(m));
    }
  }
  return clusters;
}

bool LineBuilder::word_apart(const Cluster& left, const Cluster& right) const {
  const Record& ra = records_[left.base];
  const Record& rb = records_[right.base];
  const double em = std::max(ra.em, rb.em);
  return em > 0 && rb.x0 - ra.x1 >= kWordSpacePart * em && !is_space_char(left.text.back()) &&
         !is_space_char(right.text.front());
}

// The clusters as pieces left to right. A run of left-to-right text drawn in
// one stroke is held together as drawn.
std::expected<std::vector<VisualPiece>, LineFault> LineBuilder::visual_pieces() const {
  auto built = clusters(std::nullopt);
  if (!built) return std::unexpected(built.error());
  const std::vector<Cluster>& clusters = *built;
  // Which cluster the stream draws next after each: two neighbours drawn one
  // after the other, left to right, belong to one stroke.
  std::vector<std::size_t> bases;
  for (const Cluster& c : clusters) bases.push_back(c.base);
  std::sort(bases.begin(), bases.end());
  const auto drawn_after = [&](std::size_t a, std::size_t b) {
    const auto it = std::lower_bound(bases.begin(), bases.end(), clusters[a].base);
    return it + 1 != bases.end() && *(it + 1) == clusters[b].base;
  };
  const auto anchors = [&](std::size_t i) {
    return has_char(clusters[i].text, is_left_to_right_letter) || has_char(clusters[i].text, is_digit);
  };
  // held_end[i]: one past the last cluster of the held run that begins at i.
  std::vector<std::size_t> held_end(clusters.size(), 0);
  for (std::size_t a = 0; a < clusters.size();) {
    if (has_char(clusters[a].text, is_right_to_left_char)) {
      ++a;
      continue;
    }
    std::size_t b = a + 1;
    while (b < clusters.size() && drawn_after(b - 1, b) && !has_char(clusters[b].text, is_right_to_left_char)) ++b;
    // Neutral characters at its ends belong to whichever side the line puts them.
    std::size_t first = a;
    std::size_t last = b;
    while (first < last && !anchors(first)) ++first;
    while (last > first && !anchors(last - 1)) --last;
    bool letter = false;
    for (std::size_t i = first; i < last; ++i) letter = letter || has_char(clusters[i].text, is_left_to_right_letter);
    if (last - first >= 2 && letter) held_end[first] = last;
    a = b;
  }
  std::vector<VisualPiece> pieces;
  for (std::size_t i = 0; i < clusters.size();) {
    if (i > 0 && word_apart(clusters[i - 1], clusters[i])) pieces.push_back({" ", false, std::nullopt});
    if (held_end[i] == 0) {
      pieces.push_back({clusters[i].text, false, clusters[i].base});
      ++i;
      continue;
    }
    VisualPiece run{clusters[i].text, true, clusters[i].base};
    for (std::size_t k = i + 1; k < held_end[i]; ++k) {
      if (word_apart(clusters[k - 1], clusters[k])) run.text.push_back(' ');
      run.text += clusters[k].text;
      run.drawn_at = std::min(*run.drawn_at, clusters[k].base);
    }
    pieces.push_back(std::move(run));
    i = held_end[i];
  }
  return pieces;
}

namespace {

// How a line drawn in reading order was laid out, as far as where its
// clusters stand shows it.
struct LaidOut {
  // For the gap right of the i-th cluster from the left: the place in the
  // order of reading after which it falls.
  std::vector<std::size_t> gap_read_after;
  // Whether the k-th cluster read stands in a run laid out right to left.
  std::vector<bool> reversed;
};

// The bidirectional rules lay a line out as blocks side by side: clusters
// read one after another make up a block, and two blocks read one after the
// other stand next to each other, the first on the left in a run laid out
// left to right and on the right in a run laid out right to left, runs
// nested in runs. `drawn[k]` is where the k-th cluster read stands among
// them, left to right. Joined greedily as they are read, neighbouring blocks
// make up the whole line when, and only when, the rules could have laid it
// out so; each join parts two blocks by a gap that falls, in reading order,
// between them.
std::optional<LaidOut> as_laid_out(std::span<const std::size_t> drawn, bool right_to_left) {
  struct Block {
    std::size_t lo = 0;
    std::size_t hi = 0;
    std::size_t last_read = 0;
    std::optional<std::size_t> alone;  // the one cluster of a block not joined yet
  };
  LaidOut out{std::vector<std::size_t>(drawn.size(), 0), std::vector<bool>(drawn.size(), right_to_left)};
  std::vector<Block> blocks;
  for (std::size_t k = 0; k < drawn.size(); ++k) {
    blocks.push_back({drawn[k], drawn[k], k, k});
    while (blocks.size() >= 2) {
      Block& before = blocks[blocks.size() - 2];
      const Block after = blocks.back();
      const bool rightward = before.hi + 1 == after.lo;
      if (!rightward && after.hi + 1 != before.lo) break;
      out.gap_read_after[rightward ? before.hi : after.hi] = before.last_read;
      for (const auto& alone : {before.alone, after.alone}) {
        if (alone) out.reversed[*alone] = !rightward;
      }
      before = {std::min(before.lo, after.lo), std::max(before.hi, after.hi), after.last_read, std::nullopt};
      blocks.pop_back();
    }
  }
  if (blocks.size() > 1) return std::nullopt;
  return out;
}

}  // namespace

// The app's own writer draws some lines behind a mark that stands where the
// line begins: a right-to-left mark at the right end of a line of a
// right-to-left paragraph, a left-to-right mark at the left end of a
// left-to-right line that holds right-to-left text. Every glyph then comes in
// the order it is read, each where the layout places it. Such a line needs
// no guess: the order of drawing is the order of reading, and where the
// glyphs stand tells only where the words part. Other files (and older files
// of the app) draw no mark first, and a line whose order of drawing is no
// order the bidirectional rules could have laid out is read as any other.
std::optional<std::string> LineBuilder::in_drawn_order() const {
  const auto first = std::find_if(records_.begin(), records_.end(), [](const Record& r) { return !r.synthetic; });
  if (first == records_.end()) return std::nullopt;
  const std::size_t mark = static_cast<std::size_t>(first - records_.begin());
  const bool right_to_left = text_of(mark) == kRightToLeftMark;
  if ((!right_to_left && text_of(mark) != kLeftToRightMark) || !first->width_known) return std::nullopt;
  float left = first->x0;
  float right = first->x1;
  for (const Record& r : records_) {
    if (r.synthetic) continue;
    left = std::min(left, r.x0);
    right = std::max(right, r.x1);
  }
  const double slack = 0.5 * std::max<double>(first->em, 1);
  if (right_to_left ? first->x0 < right - slack : first->x1 > left + slack) return std::nullopt;
  auto built = clusters(mark, MarksJoin::theGlyphDrawnBefore);
  if (!built) return std::nullopt;
  const std::vector<Cluster>& seen = *built;  // left to right
  // drawn[k]: where the k-th cluster drawn stands among them, left to right.
  std::vector<std::size_t> drawn(seen.size());
  for (std::size_t i = 0; i < seen.size(); ++i) drawn[i] = i;
  std::sort(drawn.begin(), drawn.end(), [&](std::size_t a, std::size_t b) { return seen[a].base < seen[b].base; });
  // Two letters read one after the other stand side by side in the line's
  // direction when they are of the other direction, and a letter of the
  // line's own direction never steps back against it.
  const auto own = right_to_left ? is_right_to_left_char : is_left_to_right_letter;
  const auto other = right_to_left ? is_left_to_right_letter : is_right_to_left_char;
  for (std::size_t k = 1; k < drawn.size(); ++k) {
    const std::string& a = seen[drawn[k - 1]].text;
    const std::string& b = seen[drawn[k]].text;
    const bool leftward = drawn[k] + 1 == drawn[k - 1];
    if (!leftward && drawn[k - 1] + 1 != drawn[k]) continue;
    if (leftward != right_to_left && (has_char(a, own) || has_char(b, own))) return std::nullopt;
    if (leftward == right_to_left && has_char(a, other) && has_char(b, other)) return std::nullopt;
  }
  const auto laid_out = as_laid_out(drawn, right_to_left);
  if (!laid_out) return std::nullopt;
  std::vector<bool> space_after(seen.size(), false);
  for (std::size_t i = 0; i + 1 < seen.size(); ++i) {
    if (word_apart(seen[i], seen[i + 1])) space_after[laid_out->gap_read_after[i]] = true;
  }
  std::string out;
  for (std::size_t k = 0; k < drawn.size(); ++k) {
    const std::string& text = seen[drawn[k]].text;
    // A bracket in a run laid out right to left was drawn mirrored.
    const auto chars = chars_of(text);
    if (laid_out->reversed[k] && chars.size() == 1) {
      append_utf8(out, static_cast<char32_t>(u_charMirror(static_cast<UChar32>(chars[0]))));
    } else {
      out += text;
    }
    if (space_after[k]) out.push_back(' ');
  }
  return out;
}

// A writer that draws right-to-left words left to right, as they stand, has
// laid the line out itself and draws its runs in reading order: the run drawn
// first stands where the line begins, at its left end in a left-to-right
// paragraph and at its right end in a right-to-left one. Writers that draw
// right-to-left words from the right (cairo) draw runs as they stand, and
// show nothing this way.
LineDirection LineBuilder::drawn_direction(const LineSpan& span) const {
  const auto is_space = [&](std::size_t i) {
    return records_[i].synthetic || trim_white_space(text_of(i)).empty();
  };
  const auto next_to = [](const Record& a, const Record& b, double reach) {
    const double em = std::max<double>(std::max(a.em, b.em), 1);
    return b.x0 >= a.x1 - 0.2 * em && b.x0 - a.x1 <= reach * em;
  };
  // Right-to-left glyphs drawn one after the other: most of them step right.
  std::size_t rightward = 0;
  std::size_t leftward = 0;
  for (std::size_t i = 0; i + 1 < records_.size(); ++i) {
    if (is_space(i) || is_space(i + 1) || !has_char(text_of(i), is_right_to_left_char) ||
        !has_char(text_of(i + 1), is_right_to_left_char))
      continue;
    if (next_to(records_[i], records_[i + 1], 0.2)) ++rightward;
    if (next_to(records_[i + 1], records_[i], 0.2)) ++leftward;
  }
  if (rightward <= leftward) return LineDirection::unknown;
  // The first run: glyphs drawn one after the other, each beside the last
  // (word spaces may be drawn apart).
  const Record* last = nullptr;
  double left = 0;
  double right = 0;
  for (std::size_t i = 0; i < records_.size(); ++i) {
    if (is_space(i)) continue;
    const Record& r = records_[i];
    if (last && !next_to(*last, r, 0.6)) break;
    left = last ? std::min<double>(left, r.x0) : r.x0;
    right = last ? std::max<double>(right, r.x1) : r.x1;
    last = &r;
  }
  if (!last) return LineDirection::unknown;
  const double slack = 0.5 * std::max(span.em, 1.0);
  const bool at_left = left - span.left <= slack;
  const bool at_right = span.right - right <= slack;
  if (at_right && !at_left) return LineDirection::rightToLeft;
  if (at_left && !at_right) return LineDirection::leftToRight;
  return LineDirection::unknown;
}

LineDirection shown_direction(const LineSpan& line, std::span<const LineSpan> lines) {
  double left = line.left;
  double right = line.right;
  for (const LineSpan& other : lines) {
    if (along(other.dir_x, other.dir_y, line.dir_x, line.dir_y) < 0.99) continue;
    left = std::min(left, other.left);
    right = std::max(right, other.right);
  }
  const double slack = std::max(line.em, 1.0);
  const bool at_left = line.left - left <= slack;
  const bool at_right = right - line.right <= slack;
  if (at_right && !at_left) return LineDirection::rightToLeft;
  if (at_left && !at_right) return LineDirection::leftToRight;
  return LineDirection::unknown;
}

std::expected<std::string, LineFault> reading_order(const TakenLine& line, LineDirection shown) {
  if (!line.pieces) return line.text;
  auto logical = logical_from_visual(*line.pieces, line.drawn, shown);
  if (!logical) return std::unexpected(LineFault::rightToLeftUnordered);
  return std::string(trim_white_space(*logical));
}

std::string without_ligatures(std::string_view text) {
  static constexpr std::string_view kLetters[] = {"ff", "fi", "fl", "ffi", "ffl", "st", "st"};
  // U+FB00 to U+FB06 are EF AC 80 to EF AC 86 in UTF-8.
  if (text.find("\xEF\xAC") == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i + 2 < text.size() && text[i] == '\xEF' && text[i + 1] == '\xAC' &&
        static_cast<unsigned char>(text[i + 2]) >= 0x80 && static_cast<unsigned char>(text[i + 2]) <= 0x86) {
      out += kLetters[static_cast<unsigned char>(text[i + 2]) - 0x80];
      i += 2;
      continue;
    }
    out.push_back(text[i]);
  }
  return out;
}

}  // namespace quillet::pdf
