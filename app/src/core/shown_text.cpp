#include "core/shown_text.h"

#include "core/numbers_held_together.h"
#include "core/tokens_in_text.h"

#include <algorithm>

namespace quillet::app {

namespace {

// A chip's label stands between two narrow no-break spaces: room for its
// rounded fill, and no line break inside it.
constexpr QChar chipPadding(0x202F);
// Around every token shown: a left-to-right isolate and its end.
constexpr QChar isolateStart(0x2066);
constexpr QChar isolateEnd(0x2069);

// Where the token's own units begin in either coordinate: after its isolate
// in what is shown.
qsizetype unitsStart(const ShownToken& token, TextRange ShownToken::*range) {
  return range == &ShownToken::shown ? token.shown.start + 1 : token.inText.start;
}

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
  if (offset >= source.end) return offset - source.end + target.end;
  if (token.chip) return inside == ChipEnd::start ? target.start : target.end;
  // Unit for unit inside the isolate; its two ends go to the token's ends.
  const qsizetype length = token.inText.end - token.inText.start;
  const qsizetype within = std::clamp<qsizetype>(offset - unitsStart(token, from), 0, length);
  return unitsStart(token, to) + within;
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
  QString out;
  out.reserve(text.size() + 2 * static_cast<qsizetype>(tokens.size()));
  qsizetype from = 0;
  for (const TextRange& token : tokens) {
    out.append(QStringView(text).sliced(from, token.start - from));
    const qsizetype start = out.size();
    const QStringView units = QStringView(text).sliced(token.start, token.end - token.start);
    out.append(isolateStart);
    if (chips) {
      out.append(chipPadding);
      appendChipLabel(out, units);
      out.append(chipPadding);
    } else {
      out.append(units);
    }
    out.append(isolateEnd);
    shown.tokens_.push_back({token, {start, out.size()}, chips});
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
  return mapped(tokens_, clamped, &ShownToken::inText, &ShownToken::shown, inside);
}

qsizetype ShownText::toText(qsizetype shown, ChipEnd inside) const {
  const qsizetype clamped = std::clamp<qsizetype>(shown, 0, shown_.size());
  return mapped(tokens_, clamped, &ShownToken::shown, &ShownToken::inText, inside);
}

}  // namespace quillet::app
