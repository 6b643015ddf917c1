// The one panel painter: its fill, a border of one logical pixel in the
// edge colour (the hairline when none is given) on every side, inside the
// box, and corners curved alike.
#include "core/palette.h"

#include <QImage>
#include <QPainter>
#include <QTest>

namespace quillet::app {

namespace {

QImage painted(const Qc::Panel& panel) {
  QImage image(40, 30, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  panel.paint(painter, QRectF(0, 0, 40, 30));
  return image;
}

}  // namespace

class PaletteTest : public QObject {
  Q_OBJECT

private slots:
  void aPanelsBorderAndFill() {
    struct Case {
      const char* name;
      Qc::Panel panel;
      QRgb edge;
    };
    const QColor fill = QColor::fromRgba(Qc::fillWarm);
    const Case cases[] = {
        {"no edge given", Qc::panel(fill, 8), 0xFFE4E0D6},
        {"an edge of its own", Qc::panel(fill, 8, QColor::fromRgba(Qc::brown)), Qc::brown},
    };
    for (const Case& c : cases) {
      const QImage image = painted(c.panel);
      // The middle of each side, on the box's outermost pixels.
      for (const QPoint side : {QPoint(20, 0), QPoint(20, 29), QPoint(0, 15), QPoint(39, 15)}) {
        QVERIFY2(image.pixel(side) == c.edge, c.name);
      }
      QVERIFY2(image.pixel(20, 15) == Qc::fillWarm, c.name);
      QVERIFY2(image.pixel(20, 1) == Qc::fillWarm, c.name);
      // Outside the curve of each corner nothing is drawn.
      for (const QPoint corner : {QPoint(0, 0), QPoint(39, 0), QPoint(0, 29), QPoint(39, 29)}) {
        QVERIFY2(qAlpha(image.pixel(corner)) == 0, c.name);
      }
    }
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::PaletteTest)
#include "palette_test.moc"
