#include "widgets/bits/brand_mark.h"

#include <QPainter>
#include <QPixmap>

namespace quillet::app {

BrandMark::BrandMark(int size, QWidget* parent) : QWidget(parent), size_(size) {
  setFixedSize(size, size);
  // The product's name, the same in every language.
  setAccessibleName(QStringLiteral("Quillet"));
}

void BrandMark::paintEvent(QPaintEvent*) {
  const QPixmap image(QString::fromLatin1(imagePath));
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  if (image.isNull()) return;
  // The image fills a rounded square as its brush, so the corners are
  // smoothed like any other edge.
  QBrush brush(image);
  brush.setTransform(QTransform::fromScale(qreal(size_) / image.width(), qreal(size_) / image.height()));
  painter.setPen(Qt::NoPen);
  painter.setBrush(brush);
  painter.drawRoundedRect(QRectF(0, 0, size_, size_), 0.22 * size_, 0.22 * size_);
}

}  // namespace quillet::app
