/*
 * Loads each named picture, scales it to one width, and paints them row by row on one sheet saved
 * in the same folder. The first picture that cannot be read, or a sheet that cannot be written,
 * ends it with a line on stderr and false.
 */
#include "contact_sheet.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>

namespace quillet::app::tour {

bool aContactSheet(const QDir& folder, const QStringList& names) {
  constexpr int columns = 5;
  constexpr int thumbWidth = 360;
  constexpr int caption = 26;
  constexpr int gap = 18;
  QList<QImage> thumbs;
  int thumbHeight = 0;
  for (const QString& name : names) {
    const QImage shot(folder.filePath(name + QStringLiteral(".png")));
    if (shot.isNull()) {
      std::fprintf(stderr, "%s could not be read for the contact sheet\n", qPrintable(name));
      return false;
    }
    thumbs << shot.scaledToWidth(thumbWidth, Qt::SmoothTransformation);
    // Pictures of other proportions come out at other heights; the tallest sets the height of
    // every row.
    thumbHeight = std::max(thumbHeight, int(thumbs.back().height()));
  }
  // Rounds up: 11 views make (11 + 4) / 5 = 3 rows, the last with one picture.
  const int rows = (int(thumbs.size()) + columns - 1) / columns;
  QImage sheet(gap + columns * (thumbWidth + gap), gap + rows * (thumbHeight + caption + gap), QImage::Format_RGB32);
  sheet.fill(QColor(0xE9, 0xE6, 0xE1));
  QPainter painter(&sheet);
  QFont font = QApplication::font();
  font.setPixelSize(14);
  painter.setFont(font);
  for (int i = 0; i < int(thumbs.size()); ++i) {
    const int x = gap + (i % columns) * (thumbWidth + gap);
    const int y = gap + (i / columns) * (thumbHeight + caption + gap);
    painter.drawImage(x, y, thumbs[i]);
    painter.setPen(QColor(0xB8, 0xB3, 0xAB));
    // The outline runs one pixel outside the picture on each side, so it covers none of it.
    painter.drawRect(QRect(x - 1, y - 1, thumbs[i].width() + 1, thumbs[i].height() + 1));
    painter.setPen(QColor(0x33, 0x33, 0x33));
    painter.drawText(QRect(x, y + thumbs[i].height() + 4, thumbWidth, caption - 4), Qt::AlignHCenter | Qt::AlignTop,
                     names[i]);
  }
  painter.end();
  const QString path = folder.filePath(QStringLiteral("contact-sheet.png"));
  if (!sheet.save(path)) {
    std::fprintf(stderr, "%s could not be written\n", qPrintable(path));
    return false;
  }
  std::printf("%s\n", qPrintable(path));
  return true;
}

}  // namespace quillet::app::tour
