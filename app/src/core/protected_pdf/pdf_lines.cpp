#include "core/protected_pdf/pdf_lines.h"

#include "core/numbers_held_together.h"
#include "core/protected_pdf/token_places.h"
#include "core/protected_pdf/writing_direction.h"

#include <QGlyphRun>
#include <QList>
#include <QPainter>
#include <QRawFont>
#include <QTextOption>

#include <algorithm>
#include <optional>
#include <utility>

namespace quillet::app::protected_pdf {

namespace {

constexpr QChar kRightToLeftMark(0x200F);
constexpr QChar kLeftToRightMark(0x200E);
// Enough for every ligature a line may hold before a token, and a bound
// should a count never land on the token's edge.
constexpr int kColumnTries = 8;

// A line the layout ended inside a token ends before the token instead; a
// token that alone is wider than the line overflows it rather than split.
// Qt counts glyphs where it is asked for columns, so each ligature earlier
// on the line ("ffl", lam-alef) would carry the line a character or two
// further, into the token: the count is set again by what the line is over
// or short until it ends where it should.
void keepTokensWhole(QTextLine& line, const QList<TokenPlace>& tokens, qsizetype& nextToken, qreal width) {
  const qsizetype start = line.textStart();
  const auto end = [&] { return start + line.textLength(); };
  while (nextToken < tokens.size() && tokens[nextToken].end <= end()) ++nextToken;
  if (nextToken == tokens.size() || tokens[nextToken].start >= end()) return;
  const TokenPlace& cut = tokens[nextToken];
  const qsizetype wanted = cut.start > start ? cut.start : cut.end;
  qsizetype columns = wanted - start;
  for (int tries = 0; tries < kColumnTries; ++tries) {
    line.setNumColumns(static_cast<int>(columns), width);
    const qsizetype missing = wanted - end();
    if (missing == 0) return;
    columns = std::max<qsizetype>(1, columns + missing);
  }
  // A count that never lands on the edge: a glyph less at a time until the
  // line ends before the token.
  while (cut.start > start && end() > cut.start && columns > 1) line.setNumColumns(static_cast<int>(--columns), width);
}

struct StrongCount {
  qsizetype rightToLeft = 0;
  qsizetype leftToRight = 0;
};

StrongCount strongCharactersOf(const QString& line) {
  StrongCount count;
  for (const char32_t c : line.toUcs4()) {
    const QChar::Direction direction = QChar::direction(c);
    if (direction == QChar::DirR || direction == QChar::DirAL) ++count.rightToLeft;
    if (direction == QChar::DirL) ++count.leftToRight;
  }
  return count;
}

// A line of the app's own set right to left: at least as many strong
// right-to-left characters as left-to-right ones.
bool mostlyRightToLeft(const QString& line) {
  const StrongCount count = strongCharactersOf(line);
  return count.rightToLeft > 0 && count.rightToLeft >= count.leftToRight;
}

// What the core's reader takes for a line that holds right-to-left text, and
// so reads by its mark.
bool holdsRightToLeft(const QString& line) { return strongCharactersOf(line).rightToLeft > 0; }

QChar markOf(bool rtl) { return rtl ? kRightToLeftMark : kLeftToRightMark; }

bool isMark(QChar c) { return c == kRightToLeftMark || c == kLeftToRightMark; }

QString withoutCarriageReturn(const QString& line) {
  return line.endsWith(QChar(u'\r')) ? line.chopped(1) : line;
}

// The glyphs a line draws for one of its characters, and the font of them.
struct DrawnGlyphs {
  QRawFont font;
  QList<quint32> glyphs;
  QList<QPointF> positions;
};

// The glyphs of the characters [from, from + length) of the line, spaces left
// out; a cluster's glyphs come with each of its characters.
DrawnGlyphs glyphsOf(const QTextLine& line, int from, int length) {
  DrawnGlyphs drawn;
  for (const QGlyphRun& run : line.glyphRuns(from, length)) {
    const QList<quint32> space = run.rawFont().glyphIndexesForString(QStringLiteral(" "));
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
      if (!space.isEmpty() && glyphs[i] == space.first()) continue;
      drawn.font = run.rawFont();
      drawn.glyphs.append(glyphs[i]);
      drawn.positions.append(positions[i]);
    }
  }
  return drawn;
}

// Where the layout placed the line's first character: the mark, which the
// layout shows as nothing.
std::optional<QPointF> placeOfTheMark(const QTextLine& line) {
  const QList<QGlyphRun> runs = line.glyphRuns(line.textStart(), 1);
  if (runs.isEmpty() || runs.first().positions().isEmpty()) return std::nullopt;
  return runs.first().positions().first();
}

}  // namespace

QString PdfLines::textOf(const Line& line) {
  return !line.shown.isEmpty() && isMark(line.written.front()) ? line.written.sliced(1) : line.written;
}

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
        if (block.rtl || holdsRightToLeft(shown)) {
          laidOut.addParagraphInReadingOrder(shown, block.rtl, startsAPage, width, device);
        } else {
          laidOut.addParagraph(shown, false, startsAPage, width, device);
        }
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
      if (holdsRightToLeft(line)) {
        QString shown = line;
        holdNumbersTogether(shown);
        laidOut.addLineInReadingOrder(line, shown, mostlyRightToLeft(line), false, width, device);
      } else {
        laidOut.addParagraph(line, false, false, width, device);
      }
    }
  }
  return laidOut;
}

std::unique_ptr<QTextLayout> PdfLines::laidOut(const QString& text, bool rtl, bool wrap, qreal width,
                                              QPaintDevice* device) const {
  auto layout = std::make_unique<QTextLayout>(text, style_.font, device);
  QTextOption option((rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute);
  option.setTextDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
  option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
  layout->setTextOption(option);
  layout->setCacheEnabled(true);

  const QList<TokenPlace> tokens = tokenPlaces(text);
  qsizetype nextToken = 0;
  layout->beginLayout();
  for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
    line.setLineWidth(width);
    keepTokensWhole(line, tokens, nextToken, width);
    // Every line is drawn at its own place on a page, so it sits at the top
    // of its layout.
    line.setPosition(QPointF(0, 0));
  }
  layout->endLayout();
  return layout;
}

QList<std::pair<int, int>> PdfLines::addParagraph(const QString& text, bool rtl, bool startsAPage, qreal width,
                                                     QPaintDevice* device) {
  auto layout = laidOut(text, rtl, true, width, device);
  QList<std::pair<int, int>> ranges;
  for (int i = 0; i < layout->lineCount(); ++i) {
    const QTextLine line = layout->lineAt(i);
    lines_.push_back(Line{line, line.height() + style_.lineSpacing, startsAPage,
                          text.sliced(line.textStart(), line.textLength()), {}});
    ranges.append({line.textStart(), line.textLength()});
    startsAPage = false;
  }
  layouts_.push_back(std::move(layout));
  return ranges;
}

// Laid out as one paragraph, a line's directions depend on the lines around
// it: a token at a line's end took its edges' places from the next line,
// and a reader, which has each line alone, put them elsewhere. Laid out on
// its own each line places them as it will be read. A line of a
// left-to-right paragraph with no right-to-left text is drawn as laid out,
// as every line of a text in a Latin script is.
void PdfLines::addParagraphInReadingOrder(const QString& text, bool rtl, bool startsAPage, qreal width,
                                          QPaintDevice* device) {
  const QString written = markOf(rtl) + text;
  QString shown = written;
  holdNumbersTogether(shown);
  const auto paragraph = laidOut(shown, rtl, true, width, device);
  for (int i = 0; i < paragraph->lineCount(); ++i) {
    const QTextLine wrapped = paragraph->lineAt(i);
    const QString lineWritten = written.sliced(wrapped.textStart(), wrapped.textLength());
    if (rtl || holdsRightToLeft(lineWritten)) {
      addLineInReadingOrder(lineWritten, shown.sliced(wrapped.textStart(), wrapped.textLength()), rtl, startsAPage,
                            width, device);
    } else {
      const QString plain = lineWritten.startsWith(markOf(rtl)) ? lineWritten.sliced(1) : lineWritten;
      auto alone = laidOut(plain, false, false, width, device);
      const QTextLine line = alone->lineAt(0);
      lines_.push_back(Line{line, line.height() + style_.lineSpacing, startsAPage, plain, {}});
      layouts_.push_back(std::move(alone));
    }
    startsAPage = false;
  }
}

// Shaped alone, a line cut inside a word may come out a little wider: it
// stays one line all the same.
void PdfLines::addLineInReadingOrder(QString written, QString shown, bool rtl, bool startsAPage, qreal width,
                                     QPaintDevice* device) {
  while (!shown.isEmpty() && shown.back().isSpace() && shown.back() != QChar::Nbsp) {
    shown.chop(1);
    written.chop(1);
  }
  const QChar mark = markOf(rtl);
  if (!shown.startsWith(mark)) {
    shown.prepend(mark);
    written.prepend(mark);
  }
  auto alone = laidOut(shown, rtl, false, width, device);
  const QTextLine line = alone->lineAt(0);
  lines_.push_back(Line{line, line.height() + style_.lineSpacing, startsAPage, written, shown});
  layouts_.push_back(std::move(alone));
}

void PdfLines::draw(QPainter& painter, const Line& line, QPointF topLeft) const {
  painter.setPen(style_.colour);
  if (!line.shown.isEmpty()) return drawInReadingOrder(painter, line, topLeft);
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

// The line's mark first, where the line begins, then each character's
// glyphs in the order the text reads, each where the layout placed it. What
// stands on the page is the same; only the order of drawing tells the reader
// how the line reads. A blank that holds a number together is drawn as none
// is, and a line with nothing to draw draws no mark either.
void PdfLines::drawInReadingOrder(QPainter& painter, const Line& line, QPointF topLeft) const {
  const QString& shown = line.shown;
  std::vector<DrawnGlyphs> inOrder;
  // A cluster's glyphs come with each of its characters (a letter and the
  // marks over it): each glyph is drawn once, at its first character.
  QList<std::pair<quint32, QPointF>> drawnAlready;
  for (int i = 0; i < shown.size(); ++i) {
    const int length = shown[i].isHighSurrogate() && i + 1 < shown.size() ? 2 : 1;
    const bool held = shown[i] != line.written[i];
    if (i > 0 && !held) {
      const DrawnGlyphs glyphs = glyphsOf(line.line, line.line.textStart() + i, length);
      DrawnGlyphs fresh{glyphs.font, {}, {}};
      for (qsizetype g = 0; g < glyphs.glyphs.size(); ++g) {
        const std::pair<quint32, QPointF> glyph{glyphs.glyphs[g], glyphs.positions[g]};
        if (drawnAlready.contains(glyph)) continue;
        drawnAlready.append(glyph);
        fresh.glyphs.append(glyph.first);
        fresh.positions.append(glyph.second);
      }
      if (!fresh.glyphs.isEmpty()) inOrder.push_back(std::move(fresh));
    }
    i += length - 1;
  }
  const std::optional<QPointF> mark = placeOfTheMark(line.line);
  if (inOrder.empty() || !mark) return;
  const QList<quint32> markGlyph = inOrder.front().font.glyphIndexesForString(QString(shown.front()));
  if (!markGlyph.isEmpty()) inOrder.insert(inOrder.begin(), DrawnGlyphs{inOrder.front().font, markGlyph, {*mark}});

  // One run for each stretch of glyphs of one font.
  QGlyphRun run;
  QList<quint32> glyphs;
  QList<QPointF> positions;
  const auto drawRun = [&] {
    if (glyphs.isEmpty()) return;
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter.drawGlyphRun(topLeft, run);
    glyphs.clear();
    positions.clear();
  };
  for (const DrawnGlyphs& drawn : inOrder) {
    if (!glyphs.isEmpty() && drawn.font != run.rawFont()) drawRun();
    run.setRawFont(drawn.font);
    glyphs += drawn.glyphs;
    positions += drawn.positions;
  }
  drawRun();
}

}  // namespace quillet::app::protected_pdf
