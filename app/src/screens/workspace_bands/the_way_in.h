// The way-in strip under the top bar: a plus to add a document, and the one
// line that says a question alone will do as well.
#pragma once

#include "app_localizations.h"
#include "widgets/bits/band_frame.h"

#include <QPointer>

#include <functional>

namespace quillet::app {

class QButton;
class Workbench;

class TheWayIn : public BandStrip {
  Q_OBJECT

 public:
  // The plus is disabled while `workbench`, when given, is busy.
  TheWayIn(AppLocalizations sentences, std::function<void()> onBegin, Workbench* workbench = nullptr,
           QWidget* parent = nullptr);

 private:
  void reread();

  QPointer<Workbench> workbench_;
  QButton* add_ = nullptr;
};

}  // namespace quillet::app
