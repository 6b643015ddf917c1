/*
 * Turns an offset in a text into a half-open range of UTF-16 units. A run grows from the offset to
 * the nearest separators on both sides and is then trimmed to its word; the pair search does this
 * lookup twice, the second time just past the gap. Nothing is kept between calls.
 */
#include "core/words_under_a_tap.h"

#include <QChar>

#include <algorithm>

namespace quillet::app {

namespace {

bool partOfAWord(char16_t unit) {
  switch (QChar::category(unit)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Number_DecimalDigit:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
      return true;
    default:
      return false;
  }
}

// Kept at a word's edge: a letter, digit or mark, or half of a character
// outside the basic plane (an emoji, a historic script), which one unit cannot
// tell apart.
bool keptAtAnEdge(char16_t unit) { return QChar::isSurrogate(unit) || partOfAWord(unit); }

}  // namespace

bool separatesWords(char16_t unit) {
  switch (unit) {
    case 0x0020:
    case 0x0085:
    case 0x00A0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
      return true;
    default:
      return (unit >= 0x0009 && unit <= 0x000D) || (unit >= 0x2000 && unit <= 0x200A);
  }
}

std::optional<TextRange> wordAt(QStringView text, qsizetype offset) {
  if (text.isEmpty()) return std::nullopt;
  const qsizetype i = std::clamp<qsizetype>(offset, 0, text.size());
  if (i == text.size() || separatesWords(text[i].unicode())) return std::nullopt;
  qsizetype start = i;
  while (start > 0 && !separatesWords(text[start - 1].unicode())) --start;
  qsizetype end = i;
  while (end < text.size() && !separatesWords(text[end].unicode())) ++end;
  while (start < end && !keptAtAnEdge(text[start].unicode())) ++start;
  while (end > start && !keptAtAnEdge(text[end - 1].unicode())) --end;
  // A run of punctuation alone, such as "--", has been trimmed to nothing by now.
  if (start >= end) return std::nullopt;
  return TextRange{start, end};
}

std::optional<TextRange> wordPairAt(QStringView text, qsizetype offset) {
  const std::optional<TextRange> first = wordAt(text, offset);
  if (!first) return std::nullopt;
  // Walks on from the tap and not from first->end, since trimmed punctuation may stand before the
  // gap. In "one, two" tapped at 0 the word ends at 3, the gap is at 4, and the lookup at 5 gives
  // 5 to 8, so the pair is 0 to 8.
  qsizetype i = std::clamp<qsizetype>(offset, 0, text.size());
  while (i < text.size() && !separatesWords(text[i].unicode())) ++i;
  qsizetype j = i;
  for (; j < text.size() && separatesWords(text[j].unicode()); ++j) {
    if (text[j] == u'\n' || text[j] == u'\r') return first;
  }
  // No gap was crossed, so the run reaches the end of the text.
  if (j == i) return first;
  const std::optional<TextRange> second = wordAt(text, j);
  if (!second) return first;
  return TextRange{first->start, second->end};
}

}  // namespace quillet::app
