/*
 * Decides which marks of a text are drawn, how each looks, and what must be laid out again when
 * the set changes. Bridge marks become TextMarks, keptMarks reduces those to stretches that do not
 * overlap, and the two comparison functions take the kept sets from before and after a change. A
 * KeptMark refers to its mark by index, so it is only meaningful together with the list it was
 * made from.
 */
#include "core/marked_places.h"

#include "core/palette.h"

#include <algorithm>
#include <iterator>
#include <tuple>
#include <utility>

namespace quillet::app {

// With length 10 and marks 2–6, 4–8 and 6–12, the first is kept, the second starts before 6 and is
// dropped, and the third is kept as 6–10; the indexes are 0 and 2.
std::vector<KeptMark> keptMarks(qsizetype length, std::span<const TextMark> marks) {
  std::vector<std::size_t> order(marks.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::ranges::stable_sort(order, {}, [&](std::size_t i) { return marks[i].start; });
  std::vector<KeptMark> kept;
  qsizetype cursor = 0;
  for (const std::size_t i : order) {
    const qsizetype start = std::clamp<qsizetype>(marks[i].start, 0, length);
    // The lower bound is the clamped start, so an end before its start gives an empty stretch and
    // never a negative one.
    const qsizetype end = std::clamp<qsizetype>(marks[i].end, start, length);
    if (start < cursor) continue;
    kept.push_back({start, end, i});
    cursor = end;
  }
  return kept;
}

// Looks at the marks as given, not as kept, so a mark left undrawn because of an overlap is still
// found here.
std::vector<std::size_t> marksAt(std::span<const TextMark> marks, qsizetype offset) {
  std::vector<std::size_t> under;
  for (std::size_t i = 0; i < marks.size(); ++i) {
    if (marks[i].start <= offset && offset < marks[i].end) under.push_back(i);
  }
  return under;
}

MarkStyle markStyle(const TextMark& mark, bool focused) {
  const auto translucent = [](QRgb rgb, float alpha) {
    QColor colour = QColor::fromRgba(rgb);
    colour.setAlphaF(alpha);
    return colour;
  };
  MarkStyle style;
  switch (mark.look) {
    case TextMark::Look::suggested:
      style = {QColor::fromRgba(Qc::warning), translucent(Qc::fillSand, 0.55f), QColor::fromRgba(Qc::brown),
               2.0, MarkStyle::Line::wavy};
      break;
    case TextMark::Look::protectedFromTheVault:
      style = {QColor::fromRgba(Qc::link), translucent(Qc::fillBlue, 0.55f), QColor::fromRgba(Qc::accent),
               1.5, MarkStyle::Line::dashed};
      break;
    case TextMark::Look::protectedOtherwise:
      style = {QColor::fromRgba(Qc::accent), translucent(Qc::restoredFill, 0.55f),
               QColor::fromRgba(Qc::accent), 1.5, MarkStyle::Line::dashed};
      break;
  }
  // A suggested place keeps its wavy line whatever decidedByYou says.
  if (!mark.suggested() && mark.decidedByYou) style.line = MarkStyle::Line::solid;
  // Has to follow the switch, because the background is made from the text colour chosen there.
  if (focused) style.background = translucent(style.text.rgba(), 0.3f);
  return style;
}

std::vector<TextMark> textMarksOf(const QList<Mark>& marks) {
  std::vector<TextMark> shown;
  shown.reserve(std::size_t(marks.size()));
  for (const Mark& mark : marks) {
    TextMark::Look look = TextMark::Look::suggested;
    if (mark.state() == MarkState::protected_) {
      look = mark.source() == Source::vault ? TextMark::Look::protectedFromTheVault : TextMark::Look::protectedOtherwise;
    }
    shown.push_back({mark.span().start(), mark.span().end(), look, mark.decidedByYou()});
  }
  return shown;
}

bool isFocused(const TextMark& mark, const std::optional<TextRange>& focus) {
  return focus && focus->start == mark.start && focus->end == mark.end;
}

namespace {

// Where a drawn mark stands and the colour of its glyphs, to compare two sets by.
using Drawn = std::tuple<qsizetype, qsizetype, int>;

// Sorted because set_symmetric_difference needs both ranges in the same order.
std::vector<Drawn> drawn(std::span<const KeptMark> kept, std::span<const TextMark> marks) {
  std::vector<Drawn> all;
  all.reserve(kept.size());
  for (const KeptMark& k : kept) all.emplace_back(k.start, k.end, static_cast<int>(marks[k.index].look));
  std::ranges::sort(all);
  return all;
}

}  // namespace

// A mark at 2–6 that goes from suggested to protected differs in its look on both sides, so 2–6 is
// returned twice. A change of decidedByYou alone returns nothing.
std::vector<TextRange> restyledStretches(std::span<const KeptMark> before,
                                         std::span<const TextMark> marksBefore,
                                         std::span<const KeptMark> after,
                                         std::span<const TextMark> marksAfter) {
  const std::vector<Drawn> old = drawn(before, marksBefore);
  const std::vector<Drawn> now = drawn(after, marksAfter);
  std::vector<Drawn> changed;
  std::ranges::set_symmetric_difference(old, now, std::back_inserter(changed));
  std::vector<TextRange> stretches;
  stretches.reserve(changed.size());
  for (const Drawn& d : changed) stretches.push_back({std::get<0>(d), std::get<1>(d)});
  return stretches;
}

// A mark that grows from 2–6 to 2–8 returns both stretches, the old and the new, so the results
// may overlap.
std::vector<TextRange> reflowedStretches(std::span<const KeptMark> before, std::span<const KeptMark> after) {
  const auto spans = [](std::span<const KeptMark> kept) {
    std::vector<std::pair<qsizetype, qsizetype>> all;
    all.reserve(kept.size());
    for (const KeptMark& k : kept) all.emplace_back(k.start, k.end);
    std::ranges::sort(all);
    return all;
  };
  const auto old = spans(before);
  const auto now = spans(after);
  std::vector<std::pair<qsizetype, qsizetype>> changed;
  std::ranges::set_symmetric_difference(old, now, std::back_inserter(changed));
  std::vector<TextRange> stretches;
  stretches.reserve(changed.size());
  for (const auto& [start, end] : changed) stretches.push_back({start, end});
  return stretches;
}

}  // namespace quillet::app
