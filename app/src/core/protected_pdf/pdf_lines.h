// Text broken into lines for a PDF page by the app itself, so that each line
// can be placed whole on a page and drawn glyph by glyph. A token is never
// cut, and space glyphs are never drawn: a reader takes the gap for a space,
// where a drawn space glyph would come back as a tab. A line that holds
// right-to-left text is laid out on its own, as a reader takes it, with a
// number's groups held together as the columns hold them, and is drawn in
// the order it reads behind a mark of its direction (right to left or left
// to right) where it begins, which tells the core's reader so. The document
// columns lay text out for the screen apart (core/laid_out_text.h): lazily,
// in rows of one height, for carets and taps, with every glyph drawn.
#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QTextLayout>

#include <memory>
#include <vector>

class QPaintDevice;
class QPainter;

namespace quillet::app::protected_pdf {

struct PdfTextStyle {
  QFont font;
  qreal lineSpacing = 0;  // added below every line
  QColor colour;
};

class PdfLines {
 public:
  struct Line {
    QTextLine line;
    qreal height = 0;         // with the style's spacing
    bool startsAPage = false; // a form feed stood before it
    // The line's text as written, and, for a line drawn in reading order,
    // as laid out (they differ where a blank holds a number together);
    // empty for a line drawn as laid out.
    QString written;
    QString shown;
  };

  const std::vector<Line>& lines() const { return lines_; }
  // What the line holds as written, without the mark a line drawn in
  // reading order is drawn behind.
  static QString textOf(const Line& line);
  qreal height() const;
  const PdfTextStyle& style() const { return style_; }

  // The text in its direction blocks: a right-to-left block's lines begin
  // with U+200F and are set right to left, aligned right, each wrapped line
  // on its own; a left-to-right block's lines that hold right-to-left text
  // begin with U+200E, each on its own too; a form feed starts a new page.
  static PdfLines ofText(const QString& text, const PdfTextStyle& style, qreal width, QPaintDevice* device);
  // The app's own lines (the footer, the answer line): each paragraph on
  // lines of its own, broken left to right. A line whose strong characters
  // are mostly right to left is set right to left, aligned right, as an
  // Arabic footer reads; either way a line that holds right-to-left text is
  // drawn in reading order behind the mark of its direction, as the body's
  // lines are.
  static PdfLines ourOwnLines(const QStringList& paragraphs, const PdfTextStyle& style, qreal width,
                                 QPaintDevice* device);

  // Draws one of the lines with the top left corner of its box at `topLeft`.
  void draw(QPainter& painter, const Line& line, QPointF topLeft) const;

 private:
  explicit PdfLines(const PdfTextStyle& style) : style_(style) {}
  // Lays the paragraph out and returns where its lines begin and end.
  QList<std::pair<int, int>> addParagraph(const QString& text, bool rtl, bool startsAPage, qreal width,
                                          QPaintDevice* device);
  void addParagraphInReadingOrder(const QString& text, bool rtl, bool startsAPage, qreal width,
                                  QPaintDevice* device);
  // One line drawn in reading order, behind the mark of its direction;
  // `shown` is `written` with a number's groups held together.
  void addLineInReadingOrder(QString written, QString shown, bool rtl, bool startsAPage, qreal width,
                             QPaintDevice* device);
  std::unique_ptr<QTextLayout> laidOut(const QString& text, bool rtl, bool wrap, qreal width,
                                       QPaintDevice* device) const;
  void drawInReadingOrder(QPainter& painter, const Line& line, QPointF topLeft) const;

  PdfTextStyle style_;
  std::vector<std::unique_ptr<QTextLayout>> layouts_;
  std::vector<Line> lines_;
};

}  // namespace quillet::app::protected_pdf
