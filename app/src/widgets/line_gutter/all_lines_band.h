// The small band above the Original text that names how many lines it has;
// pressing it, by pointer or by keyboard, asks to hold them all. The column
// connects clicked() to holding lines 0 to lineCount() - 1.
#pragma once

#include "app_localizations.h"

#include <QAbstractButton>

namespace quillet::app {

class AllLinesBand : public QAbstractButton {
  Q_OBJECT

 public:
  explicit AllLinesBand(AppLocalizations sentences, QWidget* parent = nullptr);

  void setLineCount(quint32 count);
  quint32 lineCount() const { return lineCount_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool hitButton(const QPoint& pos) const override;

 private:
  QRect band() const;

  AppLocalizations sentences_;
  quint32 lineCount_ = 0;
};

}  // namespace quillet::app
