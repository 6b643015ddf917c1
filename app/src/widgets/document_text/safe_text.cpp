/*
 * Shows a text whose tokens are styled in two layers: formatsOf gives their glyphs a font and
 * colour, and paintBelowSelection lays the rounded fills beneath. Both work on offsets of the
 * shown text, not of the text passed in, and both find their first token by binary search, so the
 * tokens must be in text order. The chips_ flag steers the shown text, the font and the fills
 * together.
 */
#include "widgets/document_text/safe_text.h"

#include "core/palette.h"
#include "core/text_style.h"

#include <QPainter>

#include <algorithm>

namespace quillet::app {

namespace {

constexpr qreal chipTextSize = 11.5;
constexpr qreal plainTokenSize = 13;
constexpr qreal chipRadius = 4;
constexpr qreal chipRise = 1.5;  // the fill reaches this far above and below the glyphs

QTextCharFormat tokenFormat(bool chip) {
  QTextCharFormat format;
  format.setFont(monoFontOfSize(chip ? chipTextSize : plainTokenSize), QTextCharFormat::FontPropertiesAll);
  format.setForeground(QColor::fromRgba(Qc::restored));
  return format;
}

}  // namespace

SafeText::SafeText(AppLocalizations sentences, QWidget* parent) : DocumentTextView(sentences, parent) {
  setAccessibleName(sentences.safeAiWillReceive());
}

void SafeText::setText(const QString& text) {
  if (text == this->text()) return;
  setShownText(ShownText::withTokens(text, chips_));
}

void SafeText::setChips(bool chips) {
  if (chips == chips_) return;
  chips_ = chips;
  // The shown text itself depends on chips_, so it is built again, and a repaint alone would not
  // do.
  setShownText(ShownText::withTokens(text(), chips_));
}

QList<QTextLayout::FormatRange> SafeText::formatsOf(qsizetype start, qsizetype end) const {
  static const QTextCharFormat chip = tokenFormat(true);
  static const QTextCharFormat plain = tokenFormat(false);
  QList<QTextLayout::FormatRange> formats;
  const std::span<const ShownToken> tokens = shown().tokens();
  // Skips the tokens that end at or before the start, since their ends are exclusive.
  auto token =
      std::ranges::partition_point(tokens, [&](const ShownToken& t) { return t.shown.end <= start; });
  for (; token != tokens.end() && token->shown.start < end; ++token) {
    // Cut to the asked range and counted from its start: a token at 8 to 14 in a range from 10 to
    // 30 gives start 0 and length 4.
    const qsizetype from = std::max(token->shown.start, start);
    const qsizetype to = std::min(token->shown.end, end);
    formats.append({static_cast<int>(from - start), static_cast<int>(to - from), chips_ ? chip : plain});
  }
  return formats;
}

void SafeText::paintBelowSelection(QPainter& painter, const LaidOutText& text, const QRectF& area) {
  if (!chips_ || text.paragraphs().empty()) return;
  const std::span<const ShownToken> tokens = shown().tokens();
  // Reading the front paragraph relies on the empty check above. Tokens that end before the first
  // laid-out paragraph are passed over.
  const qsizetype first = text.paragraphs().front().start;
  const qsizetype last = text.length();
  auto token =
      std::ranges::partition_point(tokens, [&](const ShownToken& t) { return t.shown.end <= first; });
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor::fromRgba(Qc::restoredFill));
  for (; token != tokens.end() && token->shown.start < last; ++token) {
    // One token can give several boxes, and each gets its own rounded fill.
    for (const QRectF& box :
         paintedOnce(text.boxesOf(token->shown.start, token->shown.end, area.top(), area.bottom()))) {
      painter.drawRoundedRect(box.adjusted(0, -chipRise, 0, chipRise), chipRadius, chipRadius);
    }
  }
  painter.restore();
}

}  // namespace quillet::app
