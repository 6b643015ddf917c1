// A text as a column shows it, with the way back to the text. The Safe column
// draws each token as a chip that shows less than the token (no "__"), so
// what is laid out is shorter than the text; every offset the view takes or
// reports is still one of the text, found through this map. A chip is one
// piece: no offset of what is shown falls inside it, so a selection that
// reaches into a chip takes the whole token. A token, a chip or not, is shown
// between a left-to-right isolate and its end, so that it stands as one unit
// among the words around it: two side by side in a right-to-left line stand
// in the order they are read, not as one left-to-right run. Both columns show
// a blank between two digits as a no-break space, so that a number's groups
// read left to right in either (numbers_held_together.cpp says why).
#pragma once

#include "core/text_geometry.h"

#include <QString>

#include <span>
#include <vector>

namespace quillet::app {

// A token, where it stands in the text and in what is shown (its isolate
// with it). A chip is one piece; a token shown as it stands maps unit for
// unit inside its isolate.
struct ShownToken {
  TextRange inText;
  TextRange shown;
  bool chip = false;
};

// Which end of a chip an offset inside it goes to.
enum class ChipEnd { start, end };

class ShownText {
 public:
  ShownText() = default;

  // The text shown unit for unit (a blank between digits aside), no tokens
  // told apart.
  static ShownText plain(const QString& text);
  // The text with its tokens told apart, each in its isolate: drawn as chips,
  // or as they stand (unit for unit, a blank between digits aside).
  static ShownText withTokens(const QString& text, bool chips);

  const QString& text() const { return text_; }
  const QString& shown() const { return shown_; }
  std::span<const ShownToken> tokens() const { return tokens_; }
  bool chips() const { return chips_; }

  // An offset of the text in what is shown, and back; an offset inside a
  // chip goes to the chip's start or end. Both are clamped into their text.
  qsizetype toShown(qsizetype inText, ChipEnd inside = ChipEnd::start) const;
  qsizetype toText(qsizetype shown, ChipEnd inside = ChipEnd::start) const;

 private:
  QString text_;
  QString shown_;
  std::vector<ShownToken> tokens_;
  bool chips_ = false;
};

}  // namespace quillet::app
