// Quillet's mark: the brand image, square with rounded corners, at the size
// a screen asks for.
#pragma once

#include <QWidget>

namespace quillet::app {

class BrandMark : public QWidget {
  Q_OBJECT

 public:
  // The resource the mark is drawn from.
  static constexpr const char* imagePath = ":/assets/brand/quillet-128.png";

  explicit BrandMark(int size, QWidget* parent = nullptr);

  QSize sizeHint() const override { return {size_, size_}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int size_;
};

}  // namespace quillet::app
