// The came-back band: after a protected document was read back, what came
// back with it, and a way to read it with the names put back.
#pragma once

#include "app_localizations.h"
#include "widgets/bits/band_frame.h"

#include <QPointer>

class QLabel;

namespace quillet::app {

class QButton;
class Workbench;

class CameBack : public QWidget {
  Q_OBJECT

 public:
  CameBack(AppLocalizations sentences, Workbench& workbench, QWidget* parent = nullptr);

 private:
  void reread();
  void readItBack();

  AppLocalizations sentences_;
  QPointer<Workbench> workbench_;
  BandStrip* strip_ = nullptr;
  QLabel* sentence_ = nullptr;
  QButton* read_ = nullptr;
};

}  // namespace quillet::app
