#include "recorded_painting.h"

#include <QPainterPath>
#include <QTextItem>

#include <climits>

namespace quillet::testing {

class RecordedPainting::Engine : public QPaintEngine {
 public:
  Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}

  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawPath(const QPainterPath&) override {}
  void drawRects(const QRectF*, int) override {}
  void drawTextItem(const QPointF&, const QTextItem& item) override { texts.append(item.text()); }
  Type type() const override { return QPaintEngine::User; }

  QStringList texts;
};

RecordedPainting::RecordedPainting(QSize size) : size_(size), engine_(std::make_unique<Engine>()) {}

RecordedPainting::~RecordedPainting() = default;

QPaintEngine* RecordedPainting::paintEngine() const { return engine_.get(); }

QStringList RecordedPainting::texts() const { return engine_->texts; }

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
      return 96;
    case PdmWidthMM:
      return size_.width() * 254 / 960;
    case PdmHeightMM:
      return size_.height() * 254 / 960;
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
