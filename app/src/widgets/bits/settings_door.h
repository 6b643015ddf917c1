// The small door to the settings panel: a tune icon in a rounded square, in
// the warm brown while the panel is open and grey while it is not. The
// workspace's top bar shows it shut; the panel's own head shows it open.
#pragma once

#include "app_localizations.h"

#include <QAbstractButton>

#include <functional>

namespace quillet::app {

class SettingsDoor : public QAbstractButton {
  Q_OBJECT

 public:
  SettingsDoor(const AppLocalizations& sentences, bool active, std::function<void()> action,
               QWidget* parent = nullptr);

  bool isActive() const { return active_; }
  QSize sizeHint() const override { return {32, 32}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool active_;
};

}  // namespace quillet::app
