// Right-to-left text that a document draws in visual order (left to right on
// the page), put back into the order in which it is read, by the inverse of
// the Unicode bidirectional algorithm. The inverse is not unique, so what the
// document itself tells (a run drawn in one stroke, how a line is aligned)
// settles what the glyphs' places leave open, and a reading is kept only when
// laying it out again gives back the line as drawn.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quillet {

// Whether the text holds a strong right-to-left character (Hebrew, Arabic).
bool has_right_to_left(std::string_view text);

// One piece of a line as it stands, left to right on the page.
struct VisualPiece {
  // The characters of one glyph (a ligature may give several), in the order
  // they are read; or a run of left-to-right text in its reading order.
  std::string text;
  // The run was drawn in one left-to-right stroke and holds a letter: it
  // reads as drawn, as one unit, wherever the line places it.
  bool held = false;
  // Where the stream draws it among the line's pieces, when known.
  std::optional<std::size_t> drawn_at;
};

// The paragraph direction a line's layout shows, when it shows one.
enum class LineDirection { unknown, leftToRight, rightToLeft };

// The logical order of a line, or none when no reading of it, laid out again,
// gives back the line as it stands. Both paragraph directions are tried; the
// first is the one the order of drawing shows (`drawn`), else the direction
// of the strong characters at both ends of the line when they agree, else
// the one its alignment shows (`aligned`), else the one most of them have.
// Of readings that fit, one that keeps the pieces' numbers and left-to-right
// runs in the order drawn is taken when `drawn` is known, then one whose
// brackets open before they close.
std::optional<std::string> logical_from_visual(std::span<const VisualPiece> pieces, LineDirection drawn,
                                               LineDirection aligned);

}  // namespace quillet
