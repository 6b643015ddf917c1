// The pages both PDFs are painted on: A4 portrait at 72 dots per inch, so
// one unit is one point, with the margins of the text and no title or
// creator that could name the document or the machine.
#pragma once

#include <QPainter>
#include <QPdfWriter>
#include <QString>

#include <expected>

class QIODevice;

namespace quillet::app::protected_pdf {

namespace page {
inline constexpr qreal width = 595.28;
inline constexpr qreal height = 841.89;
inline constexpr qreal left = 44;
inline constexpr qreal top = 44;
inline constexpr qreal right = 44;
inline constexpr qreal bottom = 52;
inline constexpr qreal textWidth = width - left - right;
// Where the lowest line of a page may end.
inline constexpr qreal textBottom = height - bottom;
}  // namespace page

class PdfCanvas {
 public:
  explicit PdfCanvas(QIODevice* device);

  QPaintDevice* device() { return &writer_; }
  QPainter& painter() { return painter_; }
  bool isActive() const { return painter_.isActive(); }
  void newPage() { writer_.newPage(); }
  // Ends the file; the error says why it could not be written whole.
  std::expected<void, QString> finish();

 private:
  QPdfWriter writer_;
  QPainter painter_;
};

}  // namespace quillet::app::protected_pdf
