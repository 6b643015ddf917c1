#include "core/protected_pdf/pdf_lines.h"

#include "core/protected_pdf/token_places.h"
#include "core/protected_pdf/writing_direction.h"

#include <QGlyphRun>
#include <QList>
#include <QPainter>
#include <QRawFont>
#include <QTextOption>

namespace quillet::app::protected_pdf {

namespace {

constexpr QChar kRightToLeftMark(0x200F);

// A line the layout ended inside a token ends before the token instead; a
// token that alone is wider than the line overflows it rather than split.
void keepTokensWhole(QTextLine& line, const QList<TokenPlace>& tokens, qsizetype& nextToken, qreal width) {
  const qsizetype start = line.textStart();
  const qsizetype end = start + line.textLength();
  while (nextToken < tokens.size() && tokens[nextToken].end <= end) ++nextToken;
  if (nextToken == tokens.size() || tokens[nextToken].start >= end) return;
  const TokenPlace& cut = tokens[nextToken];
  const qsizetype columns = cut.start > start ? cut.start - start : cut.end - start;
  line.setNumColumns(static_cast<int>(columns), width);
}

// The reader's test of a drawn line: it runs right to left when it holds at
// least as many strong right-to-left characters as left-to-right ones.
bool mostlyRightToLeft(const QString& line) {
  qsizetype rtl = 0;
  qsizetype ltr = 0;
  for (const char32_t c : line.toUcs4()) {
    const QChar::Direction direction = QChar::direction(c);
    if (direction == QChar::DirR || direction == QChar::DirAL) ++rtl;
    if (direction == QChar::DirL) ++ltr;
  }
  return rtl > 0 && rtl >= ltr;
}

QString withoutCarriageReturn(const QString& line) {
  return line.endsWith(QChar(u'\r')) ? line.chopped(1) : line;
}

}  // namespace

qreal PdfLines::height() const {
  qreal sum = 0;
  for (const Line& line : lines_) sum += line.height;
  return sum;
}

PdfLines PdfLines::ofText(const QString& text, const PdfTextStyle& style, qreal width, QPaintDevice* device) {
  PdfLines laidOut(style);
  const QStringList pages = text.split(QChar(u'\f'));
  for (qsizetype page = 0; page < pages.size(); ++page) {
    bool startsAPage = page > 0;
    for (const DirectionBlock& block : directionBlocks(pages[page])) {
      for (const QString& line : block.text.split(QChar(u'\n'))) {
        const QString shown = withoutCarriageReturn(line);
        laidOut.addParagraph(block.rtl ? kRightToLeftMark + shown : shown, block.rtl, startsAPage, width, device);
        startsAPage = false;
      }
    }
  }
  return laidOut;
}

PdfLines PdfLines::ourOwnLines(const QStringList& paragraphs, const PdfTextStyle& style, qreal width,
                                     QPaintDevice* device) {
  PdfLines broken(style);
  PdfLines laidOut(style);
  for (const QString& paragraph : paragraphs) {
    for (const auto& [start, length] : broken.addParagraph(paragraph, false, false, width, device)) {
      const QString line = paragraph.mid(start, length);
      laidOut.addParagraph(line, mostlyRightToLeft(line), false, width, device);
    }
  }
  return laidOut;
}

QList<std::pair<int, int>> PdfLines::addParagraph(const QString& text, bool rtl, bool startsAPage, qreal width,
                                                     QPaintDevice* device) {
  auto layout = std::make_unique<QTextLayout>(text, style_.font, device);
  QTextOption option((rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute);
  option.setTextDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout->setTextOption(option);
  layout->setCacheEnabled(true);

  const QList<TokenPlace> tokens = tokenPlaces(text);
  qsizetype nextToken = 0;
  QList<std::pair<int, int>> ranges;
  layout->beginLayout();
  for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
    line.setLineWidth(width);
    keepTokensWhole(line, tokens, nextToken, width);
    // Every line is drawn at its own place on a page, so it sits at the top
    // of its layout.
    line.setPosition(QPointF(0, 0));
    lines_.push_back(Line{line, line.height() + style_.lineSpacing, startsAPage});
    ranges.append({line.textStart(), line.textLength()});
    startsAPage = false;
  }
  layout->endLayout();
  layouts_.push_back(std::move(layout));
  return ranges;
}

void PdfLines::draw(QPainter& painter, const Line& line, QPointF topLeft) const {
  painter.setPen(style_.colour);
  for (QGlyphRun run : line.line.glyphRuns()) {
    const QList<quint32> space = run.rawFont().glyphIndexesForString(QStringLiteral(" "));
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    QList<quint32> drawnGlyphs;
    QList<QPointF> drawnPositions;
    drawnGlyphs.reserve(glyphs.size());
    drawnPositions.reserve(glyphs.size());
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
      if (!space.isEmpty() && glyphs[i] == space.first()) continue;
      drawnGlyphs.append(glyphs[i]);
      drawnPositions.append(positions[i]);
    }
    if (drawnGlyphs.isEmpty()) continue;
    run.setGlyphIndexes(drawnGlyphs);
    run.setPositions(drawnPositions);
    painter.drawGlyphRun(topLeft, run);
  }
}

}  // namespace quillet::app::protected_pdf
