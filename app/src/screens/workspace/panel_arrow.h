// The thin column between the columns and the side panel, holding the one
// button that widens the panel or narrows it again.
#pragma once

#include "app_localizations.h"

#include <QWidget>

namespace quillet::app {

class QButton;

class PanelArrow : public QWidget {
  Q_OBJECT

 public:
  PanelArrow(AppLocalizations sentences, QWidget* parent = nullptr);

  // Wide: the chevron points to the end edge and offers to narrow.
  void setWide(bool wide);
  bool wide() const { return wide_; }
  QButton* button() const { return button_; }

 signals:
  void pressed();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void point();

  AppLocalizations sentences_;
  QButton* button_;
  bool wide_ = false;
};

}  // namespace quillet::app
