/*
 * Records the text a painter draws and drops shapes and pixmaps. A QPainter opened on the device
 * gets its engine from paintEngine(), and each text item it hands over goes into two parallel
 * lists, which texts() and drawn() read back in paint order. Nothing empties the lists, so a
 * second painting on the same device adds to the first.
 */
#include "recorded_painting.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextItem>

#include <climits>

namespace quillet::testing {

class RecordedPainting::Engine : public QPaintEngine {
 public:
  // Claiming all features keeps QPainter from emulating transforms itself, so text arrives in
  // logical coordinates and is mapped below.
  Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}

  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawPath(const QPainterPath&) override {}
  void drawRects(const QRectF*, int) override {}
  void drawTextItem(const QPointF& at, const QTextItem& item) override {
    texts.append(item.text());
    const QTransform toDevice = painter()->deviceTransform();
    // The point lies on the baseline: at y 20, ascent 12 and descent 4 give a box from 8 to 24.
    const QRectF box(at.x(), at.y() - item.ascent(), item.width(), item.ascent() + item.descent());
    std::optional<QRectF> clip;
    if (painter()->hasClipping()) clip = toDevice.mapRect(painter()->clipBoundingRect());
    drawn.push_back({item.text(), toDevice.mapRect(box), clip});
  }
  Type type() const override { return QPaintEngine::User; }

  QStringList texts;
  std::vector<Drawn> drawn;
};

RecordedPainting::RecordedPainting(QSize size, int dpi)
    : size_(size), dpi_(dpi), engine_(std::make_unique<Engine>()) {}

// Defaulted here, where Engine is complete, as the unique_ptr needs to delete it.
RecordedPainting::~RecordedPainting() = default;

QPaintEngine* RecordedPainting::paintEngine() const { return engine_.get(); }

QStringList RecordedPainting::texts() const { return engine_->texts; }

const std::vector<RecordedPainting::Drawn>& RecordedPainting::drawn() const { return engine_->drawn; }

int RecordedPainting::metric(PaintDeviceMetric metric) const {
  switch (metric) {
    case PdmWidth:
      return size_.width();
    case PdmHeight:
      return size_.height();
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
      return dpi_;
    case PdmWidthMM:
      // Whole millimetres, rounded down: 96 dots at 96 dpi give 24384 / 960 = 25.
      return size_.width() * 254 / (10 * dpi_);
    case PdmHeightMM:
      return size_.height() * 254 / (10 * dpi_);
    case PdmNumColors:
      return INT_MAX;
    case PdmDepth:
      return 32;
    case PdmDevicePixelRatio:
      return 1;
    case PdmDevicePixelRatioScaled:
      return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
    default:
      return QPaintDevice::metric(metric);
  }
}

}  // namespace quillet::testing
