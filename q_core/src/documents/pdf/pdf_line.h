// One line of a page, built from glyphs as the content stream places them.
// The line reads in the order the stream draws it, with a space where two
// glyphs stand a word apart and spacing accents joined to the letter they
// stand over. A line that holds right-to-left text is read by where its
// glyphs stand instead: left to right on the page, then put into logical
// order once the lines around it show how it is aligned. A line that the
// app's own writer drew in reading order, and marked so, is read in the
// order it was drawn.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/bidi_order.h"

namespace quillet::pdf {

// One shown glyph (or a string in a font of unknown widths), in device space.
struct PlacedGlyph {
  std::string_view text;
  double x = 0;          // origin
  double y = 0;
  double advance = 0;    // along the baseline
  double dir_x = 1;      // unit vector of the baseline
  double dir_y = 0;
  double size = 0;       // font size across the baseline; 0 when unknown
  double em = 0;         // font size along the baseline; 0 when unknown
  bool width_known = false;
  // Whether the stream moved the text position since the last glyph; decides
  // the word space when widths are unknown.
  bool moved = false;
};

enum class LineFault { rightToLeftUnordered };

// A line taken from the builder: its text, or, when it holds right-to-left
// text, its pieces left to right, still to be put in reading order. Where it
// stands along its baseline tells how it is aligned among its neighbours.
struct LineSpan {
  double left = 0;
  double right = 0;
  double dir_x = 1;
  double dir_y = 0;
  double em = 0;
};

struct TakenLine {
  std::string text;
  std::optional<std::vector<VisualPiece>> pieces;
  LineSpan span;
  // The paragraph direction the order of drawing shows, when it shows one.
  LineDirection drawn = LineDirection::unknown;
};

class LineBuilder {
public:
  // Whether the glyph belongs to a line of its own: it stands across the
  // baseline by a good part of the font size, or along another direction.
  bool starts_new_line(const PlacedGlyph& glyph) const;
  void add(const PlacedGlyph& glyph);
  // The line (its text trimmed, possibly empty), and a fresh start.
  std::expected<TakenLine, LineFault> take();
  std::size_t text_bytes() const { return text_.size(); }
  bool empty() const { return records_.empty(); }

private:
  struct Record {
    std::uint32_t offset = 0;  // into text_
    float x0 = 0;
    float x1 = 0;
    float em = 0;
    bool width_known = false;
    bool synthetic = false;  // a word space the builder put in
  };
  // What stands at one place of the line: a glyph with the marks over it
  // and the glyphs of no width drawn with it; `base` is its glyph's record.
  struct Cluster {
    std::size_t base = 0;
    std::string text;
  };
  std::string_view text_of(std::size_t i) const;
  std::string stream_order() const;
  // Which glyph a mark belongs to: the one whose box holds it, or, in a line
  // drawn in reading order, the one drawn just before it.
  enum class MarksJoin { whereTheyStand, theGlyphDrawnBefore };
  // The clusters left to right, every glyph but the record `leaving_out`.
  std::expected<std::vector<Cluster>, LineFault> clusters(std::optional<std::size_t> leaving_out,
                                                          MarksJoin marks = MarksJoin::whereTheyStand) const;
  bool word_apart(const Cluster& left, const Cluster& right) const;
  std::expected<std::vector<VisualPiece>, LineFault> visual_pieces() const;
  std::optional<std::string> in_drawn_order() const;
  LineDirection drawn_direction(const LineSpan& span) const;

  std::string text_;
  std::vector<Record> records_;
  double dir_x_ = 1;
  double dir_y_ = 0;
  double across_ = 0;  // where the line stands across its baseline
  double size_ = 0;
  float end_ = 0;      // where the last glyph ends along the baseline
  bool end_known_ = false;
};

// The direction a line's alignment among the other lines shows: flush with
// the right edge of the text and not the left reads right to left; the other
// way round, left to right; both or neither show nothing.
LineDirection shown_direction(const LineSpan& line, std::span<const LineSpan> lines);

// A taken line in reading order.
std::expected<std::string, LineFault> reading_order(const TakenLine& line, LineDirection shown);

// U+FB00 to U+FB06 written out as their letters.
std::string without_ligatures(std::string_view text);

}  // namespace quillet::pdf
