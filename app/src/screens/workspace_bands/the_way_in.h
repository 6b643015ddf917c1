// The way-in strip under the top bar: a plus to add a document, and the one
// line that says a question alone will do as well. While a document is
// being opened the line gives way to a progress line, and the plus waits.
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

  // A document is being opened or read back: the progress line shows and no
  // second one can be added.
  void setOpening(bool opening);

 private:
  void reread();

  QPointer<Workbench> workbench_;
  bool opening_ = false;
  QButton* add_ = nullptr;
  QWidget* line_ = nullptr;
  QWidget* progress_ = nullptr;
};

}  // namespace quillet::app
