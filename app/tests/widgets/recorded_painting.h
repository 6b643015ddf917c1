// A paint device that keeps the texts painted on it, in order, so a test can
// tell which line numbers or page labels a painter drew without reading
// pixels.
#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QStringList>

#include <memory>

namespace quillet::testing {

class RecordedPainting : public QPaintDevice {
 public:
  explicit RecordedPainting(QSize size);
  ~RecordedPainting() override;

  QPaintEngine* paintEngine() const override;
  QStringList texts() const;

 protected:
  int metric(PaintDeviceMetric metric) const override;

 private:
  class Engine;
  QSize size_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace quillet::testing
