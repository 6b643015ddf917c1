// The suggested and protected places of the Original text as its view draws
// them: where each stands (UTF-16 offsets of the text), which of them are
// drawn when two overlap, and the colours, weight and underline each takes.
// The view reads only this, so the bridge's marks reach it through a
// conversion of a few lines.
#pragma once

#include "bridge/bridged_records.h"
#include "core/text_geometry.h"

#include <QColor>

#include <optional>
#include <span>
#include <vector>

namespace quillet::app {

struct TextMark {
  // What decides the look: a place that waits for the user's word, or one
  // that is protected, from what the vault knows or otherwise.
  enum class Look { suggested, protectedFromTheVault, protectedOtherwise };

  qsizetype start = 0;
  qsizetype end = 0;
  Look look = Look::suggested;
  bool decidedByYou = false;  // a protection the user made: its underline is solid

  bool suggested() const { return look == Look::suggested; }
  bool operator==(const TextMark&) const = default;
};

// The core's marks as the view draws them, in the same order: a suggested
// place waits for the user's word; a protected one is told apart by whether
// the vault knew it.
std::vector<TextMark> textMarksOf(const QList<Mark>& marks);

// A mark as drawn: its stretch clamped into the text, and where it stands in
// the list of marks given.
struct KeptMark {
  qsizetype start = 0;
  qsizetype end = 0;
  std::size_t index = 0;
  bool operator==(const KeptMark&) const = default;
};

// The marks drawn, in text order: ordered by start (marks of an equal start
// keep their order), each clamped into 0 … length; a mark that starts before
// the end of one drawn already is left out whole.
std::vector<KeptMark> keptMarks(qsizetype length, std::span<const TextMark> marks);

// The marks whose stretch holds the offset (start ≤ offset < end), in their
// given order, as indexes into the list.
std::vector<std::size_t> marksAt(std::span<const TextMark> marks, qsizetype offset);

struct MarkStyle {
  enum class Line { wavy, solid, dashed };

  QColor text;
  QColor background;
  QColor underline;
  qreal thickness = 0;
  Line line = Line::solid;
  bool operator==(const MarkStyle&) const = default;
};

// The look of a mark; the focused one (whose stretch equals the focus) takes
// its own text colour at 0.3 as background.
MarkStyle markStyle(const TextMark& mark, bool focused);

// A mark is focused when its given stretch equals the focus.
bool isFocused(const TextMark& mark, const std::optional<TextRange>& focus);

// The stretches of the text whose glyphs differ between two sets of drawn
// marks (where a mark begins or ends, or its text colour): those to lay out
// again when the marks change. Fills, underlines and the focus are painted
// over the layout and need none.
std::vector<TextRange> restyledStretches(std::span<const KeptMark> before,
                                         std::span<const TextMark> marksBefore,
                                         std::span<const KeptMark> after,
                                         std::span<const TextMark> marksAfter);

// Of those, the stretches where a mark begins or ends, sorted: marked words
// are drawn in a weight of their own, so only there may the glyphs' widths
// change; a mark that changed only its colour keeps the lines as they were.
std::vector<TextRange> reflowedStretches(std::span<const KeptMark> before, std::span<const KeptMark> after);

}  // namespace quillet::app
