// A paint device that keeps the texts painted on it, in order, so a test can
// tell which line numbers or page labels a painter drew without reading
// pixels; and, for each, the box it took on the device and the clip it was
// drawn in, so a check can tell a text that was cut.
#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QRectF>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace quillet::testing {

class RecordedPainting : public QPaintDevice {
 public:
  struct Drawn {
    QString text;
    // From the top of its ascent to the bottom of its descent, in the
    // device's coordinates.
    QRectF box;
    // The painter's clip then, in the device's coordinates; none without one.
    std::optional<QRectF> clip;
  };

  // `dpi`: the dots per inch the painted widget's fonts are measured at.
  explicit RecordedPainting(QSize size, int dpi = 96);
  ~RecordedPainting() override;

  QPaintEngine* paintEngine() const override;
  QStringList texts() const;
  const std::vector<Drawn>& drawn() const;

 protected:
  int metric(PaintDeviceMetric metric) const override;

 private:
  class Engine;
  QSize size_;
  int dpi_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace quillet::testing
