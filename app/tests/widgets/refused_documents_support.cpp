/*
 * Builds in memory a one-page PDF whose black bar is pixels, with no text drawn.
 */
#include "refused_documents_support.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

namespace quillet::app::testing {

QByteArray anImageOnlyPdf() {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    // Leaving this block destroys the painter, then the writer, so the PDF is finished before its
    // bytes are returned.
    QPdfWriter writer(&buffer);
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter scan(&picture);
    scan.fillRect(30, 40, 240, 20, Qt::black);
    scan.end();
    QPainter painter(&writer);
    painter.drawImage(QRect(0, 0, 3000, 2000), picture);
  }
  return bytes;
}

}  // namespace quillet::app::testing
