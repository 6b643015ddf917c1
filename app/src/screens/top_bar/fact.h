// A fact of the top bar: a small caption over its value, aligned to the end
// edge. A fact that acts is a rounded button; one with a menu opens it on a
// press, Space or Alt+Down, and the menu is walked with the arrows. Every
// fact is a Tab stop that assistive technology reads as caption and value.
#pragma once

#include <QColor>
#include <QString>
#include <QToolButton>

#include <optional>

namespace quillet::app {

class Fact : public QToolButton {
  Q_OBJECT

 public:
  Fact(const QString& key, const QString& caption, QWidget* parent = nullptr);

  void setCaption(const QString& caption);
  QString caption() const { return caption_; }
  // Dark grey unless a colour is given.
  void setValue(const QString& value, std::optional<QColor> colour = std::nullopt);
  QString value() const { return value_; }
  // An arrow after the value: a press opens something.
  void setOpens(bool opens);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void rename();

  QString caption_;
  QString value_;
  QColor colour_;
  bool opens_ = false;
};

}  // namespace quillet::app
