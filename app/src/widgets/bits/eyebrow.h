// The small caption over a group of things: upper case, spaced out (but for
// letters that join), grey unless a colour is given.
#pragma once

#include <QColor>
#include <QLabel>

#include <optional>

namespace quillet::app {

class Eyebrow : public QLabel {
  Q_OBJECT

 public:
  explicit Eyebrow(const QString& text, std::optional<QColor> colour = std::nullopt, QWidget* parent = nullptr);

  void setCaption(const QString& text);
};

}  // namespace quillet::app
