// The two bands under the Original text: the held-lines band, which counts
// what the held table lines hold and lets them go, and the said band, which
// shows what the last act did.
#pragma once

#include "app_localizations.h"
#include "widgets/bits/band_frame.h"

#include <QPointer>

class QLabel;

namespace quillet::app {

class Workbench;

class LineBand : public BandStrip {
  Q_OBJECT

 public:
  LineBand(AppLocalizations sentences, Workbench& workbench, QWidget* parent = nullptr);

 private:
  void reread();

  AppLocalizations sentences_;
  QPointer<Workbench> workbench_;
  QLabel* count_ = nullptr;
};

class Said : public BandStrip {
  Q_OBJECT

 public:
  explicit Said(const QString& text, QWidget* parent = nullptr);

  void setText(const QString& text);
  QString text() const;

 private:
  QLabel* text_ = nullptr;
};

}  // namespace quillet::app
