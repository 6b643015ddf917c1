#include "core/shown_text.h"

#include "core/tokens_in_text.h"

#include <algorithm>

namespace quillet::app {

namespace {

// A chip's label stands between two narrow no-break spaces: room for its
// rounded fill, and no line break inside it.
constexpr QChar chipPadding(0x202F);

// Maps an offset between the two coordinates of the tokens: `from` and `to`
// pick the token's range in each.
qsizetype mapped(std::span<const ShownToken> tokens, qsizetype offset, TextRange ShownToken::*from,
                 TextRange ShownToken::*to, ChipEnd inside) {
  const auto after = std::ranges::upper_bound(tokens, offset, {},
                                              [&](const ShownToken& token) { return (token.*from).start; });
  if (after == tokens.begin()) return offset;
  const ShownToken& token = *(after - 1);
  const TextRange& source = token.*from;
  const TextRange& target = token.*to;
  if (offset == source.start) return target.start;
  if (offset < source.end) return inside == ChipEnd::start ? target.start : target.end;
  return offset - source.end + target.end;
}

// A blank between two digits is shown as a no-break space. The groups of a
// number ("011 863 0645") then make one number to the bidirectional
// algorithm, which reads it left to right whatever letter stands before it;
// split by blanks, they read from the right after an Arabic word and from
// the left after a Latin one, so a column whose token replaced the word
// before would show the groups in the other order. The no-break space
// separates as a blank does and keeps the number on one line; it stands in
// what is shown only, unit for unit.
void holdNumbersTogether(QString& shown) {
  for (qsizetype i = 1; i + 1 < shown.size(); ++i) {
    if (shown[i] == u' ' && shown[i - 1].isDigit() && shown[i + 1].isDigit()) shown[i] = QChar::Nbsp;
  }
}

}  // namespace

ShownText ShownText::plain(const QString& text) {
  ShownText shown;
  shown.text_ = text;
  shown.shown_ = text;
  holdNumbersTogether(shown.shown_);
  return shown;
}

ShownText ShownText::withTokens(const QString& text, bool chips) {
  ShownText shown;
  shown.text_ = text;
  shown.chips_ = chips;
  const std::vector<TextRange> tokens = tokensIn(text);
  shown.tokens_.reserve(tokens.size());
  if (!chips) {
    shown.shown_ = text;
    holdNumbersTogether(shown.shown_);
    for (const TextRange& token : tokens) shown.tokens_.push_back({token, token});
    return shown;
  }
  QString out;
  out.reserve(text.size());
  qsizetype from = 0;
  for (const TextRange& token : tokens) {
    out.append(QStringView(text).sliced(from, token.start - from));
    const qsizetype start = out.size();
    out.append(chipPadding);
    appendChipLabel(out, QStringView(text).sliced(token.start, token.end - token.start));
    out.append(chipPadding);
    shown.tokens_.push_back({token, {start, out.size()}});
    from = token.end;
  }
  out.append(QStringView(text).sliced(from));
  // No chip holds a blank.
  holdNumbersTogether(out);
  shown.shown_ = std::move(out);
  return shown;
}

qsizetype ShownText::toShown(qsizetype inText, ChipEnd inside) const {
  const qsizetype clamped = std::clamp<qsizetype>(inText, 0, text_.size());
  if (!chips_) return clamped;
  return mapped(tokens_, clamped, &ShownToken::inText, &ShownToken::shown, inside);
}

qsizetype ShownText::toText(qsizetype shown, ChipEnd inside) const {
  const qsizetype clamped = std::clamp<qsizetype>(shown, 0, shown_.size());
  if (!chips_) return clamped;
  return mapped(tokens_, clamped, &ShownToken::shown, &ShownToken::inText, inside);
}

}  // namespace quillet::app
