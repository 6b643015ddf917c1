/*
 * Prepares the PDF writer before the painter begins on it, so the first page already has the right
 * size and resolution.
 */
#include "core/protected_pdf/pdf_canvas.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>

namespace quillet::app::protected_pdf {

PdfCanvas::PdfCanvas(QIODevice* device) : writer_(device) {
  writer_.setTitle(QString());
  writer_.setCreator(QString());
  writer_.setResolution(72);
  // The margins are the app's own: the painter gets the whole sheet.
  writer_.setPageLayout(
      QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
  painter_.begin(&writer_);
}

std::expected<void, QString> PdfCanvas::finish() {
  // A failed begin shows up here. Call this once: after a successful end the painter is inactive,
  // and a second call would report this error.
  if (!painter_.isActive()) return std::unexpected(QStringLiteral("the PDF writer could not start"));
  if (!painter_.end()) return std::unexpected(QStringLiteral("the PDF writer could not finish the file"));
  return {};
}

}  // namespace quillet::app::protected_pdf
