/*
 * Lays text out as lines, paints them page by page on a PdfCanvas over a memory buffer and returns
 * the finished bytes. Each builder first makes its styles, so a font failure ends it before a
 * canvas exists, and then hands painted() a function that does the drawing. Layout needs the
 * canvas's device, which is why the lines are made inside that function. linesOfTheText takes the
 * same route only to learn where the lines break.
 */
#include "core/protected_pdf/build_pdf.h"

#include "core/protected_pdf/embedded_font.h"
#include "core/protected_pdf/pdf_lines.h"
#include "core/protected_pdf/our_own_lines.h"
#include "core/protected_pdf/pdf_canvas.h"
#include "core/sentences.h"

#include <QBuffer>
#include <QPen>

#include <functional>

namespace quillet::app::protected_pdf {

namespace {

// The protected PDF, the plain PDF and linesOfTheText all use this size and spacing; a builder
// with its own values would break lines elsewhere than linesOfTheText reports.
constexpr qreal kBodyPoints = 10.5;
constexpr qreal kBodySpacing = 2.2;
constexpr qreal kFooterPoints = 6.4;
constexpr qreal kFooterSpacing = 1.8;
constexpr QRgb kFooterGrey = qRgb(97, 97, 97);
constexpr qreal kFooterGap = 10;
constexpr qreal kCircleDiameter = 300;

std::expected<PdfTextStyle, BuildFailure> styleOf(qreal points, qreal spacing, QColor colour) {
  auto font = embeddedFont(points);
  if (!font) return std::unexpected(BuildFailure{false, font.error()});
  return PdfTextStyle{*font, spacing, colour};
}

// Places the lines top down, each whole on a page; `endPage` finishes every
// page, the last one too.
void paintPages(PdfCanvas& canvas, const PdfLines& text, qreal bottom, const std::function<void()>& endPage) {
  qreal y = page::top;
  bool pageHasLines = false;
  for (const PdfLines::Line& line : text.lines()) {
    // A break needs a line already on the page. Without that condition a first line with
    // startsAPage would leave a blank page before it, and a line taller than the page would be
    // preceded by an empty one.
    if (pageHasLines && (line.startsAPage || y + line.line.height() > bottom)) {
      endPage();
      canvas.newPage();
      y = page::top;
    }
    text.draw(canvas.painter(), line, QPointF(page::left, y));
    y += line.height;
    pageHasLines = true;
  }
  // Runs even when there are no lines, so an empty text still gets one finished page with its
  // footer.
  endPage();
}

// Nothing here breaks pages: the lines must fit below the given top.
void paintAt(PdfCanvas& canvas, const PdfLines& text, qreal top) {
  for (const PdfLines::Line& line : text.lines()) {
    text.draw(canvas.painter(), line, QPointF(page::left, top));
    top += line.height;
  }
}

// The bytes of the pages `paint` draws on a fresh canvas.
std::expected<QByteArray, BuildFailure> painted(const std::function<void(PdfCanvas&)>& paint) {
  QByteArray bytes;
  // Declared before the canvas, the bytes and the buffer outlive it, since locals are destroyed in
  // reverse order. The bytes are returned only once finish() has succeeded.
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  PdfCanvas canvas(&buffer);
  if (canvas.isActive()) paint(canvas);
  if (auto done = canvas.finish(); !done) return std::unexpected(BuildFailure{false, done.error()});
  return bytes;
}

}  // namespace

QStringList footerParagraphs(const AppLocalizations& sentences, const PdfStamp& stamp) {
  const QString footer = sentences.qPdfProtectedCopy() + QStringLiteral(" · ") + stamp.lineIn(sentences);
  // An empty digest is ruled out first because searching for an empty string would succeed. The
  // last match is taken, so the same characters earlier in the footer stay in its text. With
  // digest "abc", "x · y abc z" gives "x · y z" and "abc".
  const qsizetype digest = stamp.sha256.isEmpty() ? -1 : footer.lastIndexOf(stamp.sha256);
  if (digest < 0) return {footer};
  const QString after = footer.mid(digest + stamp.sha256.size()).trimmed();
  QString before = footer.left(digest).trimmed();
  if (!after.isEmpty()) before += QChar(u' ') + after;
  return {before, stamp.sha256};
}

std::expected<QByteArray, BuildFailure> buildProtectedPdf(const ProtectedPdfContent& content) {
  // The only failure flagged true; it comes before any font or canvas work and carries no text.
  if (!content.answerToken || content.answerToken->isEmpty()) return std::unexpected(BuildFailure{true, {}});
  // The file's own lines speak its document's language.
  const AppLocalizations sentences = app::sentences::theSentencesAFileCarries(content.language);
  const auto body = styleOf(kBodyPoints, kBodySpacing, Qt::black);
  const auto small = styleOf(kFooterPoints, kFooterSpacing, QColor::fromRgb(kFooterGrey));
  if (!body) return std::unexpected(body.error());
  if (!small) return std::unexpected(small.error());

  return painted([&](PdfCanvas& canvas) {
    // The footer is laid out before the text because its height sets footerTop, and with it the
    // lowest point the text may reach on every page.
    const PdfLines footer = PdfLines::ourOwnLines(footerParagraphs(sentences, content.stamp), *small,
                                                  page::textWidth, canvas.device());
    const qreal footerTop = page::textBottom - footer.height();
    const auto paintFooter = [&] { paintAt(canvas, footer, footerTop); };

    const PdfLines text = PdfLines::ofText(content.text, *body, page::textWidth, canvas.device());
    // paintPages has already put the footer on the last text page when it returns, so the answer
    // page below starts with newPage() and paints its own footer at the end.
    paintPages(canvas, text, footerTop - kFooterGap, paintFooter);

    // The answer page: the answer line at the top, the circle in the middle
    // of the space left above the footer.
    canvas.newPage();
    const PdfLines answer = PdfLines::ourOwnLines({sentences.qPdfAnswerLine(*content.answerToken)}, *body,
                                                  page::textWidth, canvas.device());
    paintAt(canvas, answer, page::top);
    const qreal freeTop = page::top + answer.height();
    QPainter& painter = canvas.painter();
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    // The centre lies halfway between the answer line and the footer. With freeTop 100 and
    // footerTop 700 it is at 400, and the circle runs from 250 to 550; a space under 300 would
    // make it overlap one or the other.
    painter.drawEllipse(QPointF(page::left + page::textWidth / 2, (freeTop + footerTop) / 2), kCircleDiameter / 2,
                        kCircleDiameter / 2);
    paintFooter();
  });
}

// Lays the text out on a real canvas, at the width and in the style the pages use, then drops the
// PDF bytes and keeps only the lines' texts. Nothing is drawn.
std::expected<QStringList, BuildFailure> linesOfTheText(const QString& text) {
  const auto body = styleOf(kBodyPoints, kBodySpacing, Qt::black);
  if (!body) return std::unexpected(body.error());
  QStringList lines;
  const auto done = painted([&](PdfCanvas& canvas) {
    const PdfLines laid = PdfLines::ofText(text, *body, page::textWidth, canvas.device());
    for (const PdfLines::Line& line : laid.lines()) lines.append(PdfLines::textOf(line));
  });
  if (!done) return std::unexpected(done.error());
  return lines;
}

std::expected<QByteArray, BuildFailure> buildPlainPdf(const QStringList& pieces) {
  const auto body = styleOf(kBodyPoints, kBodySpacing, Qt::black);
  if (!body) return std::unexpected(body.error());
  return painted([&](PdfCanvas& canvas) {
    const PdfLines text =
        PdfLines::ofText(theDocumentWithoutOurOwnLines(pieces), *body, page::textWidth, canvas.device());
    // With no footer to paint, the text may run down to page::textBottom and finishing a page does
    // nothing.
    paintPages(canvas, text, page::textBottom, [] {});
  });
}

}  // namespace quillet::app::protected_pdf
