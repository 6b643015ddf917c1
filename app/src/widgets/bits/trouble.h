// The one strip in which the app says what went wrong: a sentence made from
// an error, in the trouble colours, with a button to copy a report when there
// is one. Screens show it where the trouble belongs; one that the user may
// put away is dismissible, by a click or by Enter or Space once it has focus.
#pragma once

#include "app_localizations.h"

#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLabel;

namespace quillet::app {

class CopyReportButton;

class Trouble : public QWidget {
  Q_OBJECT

 public:
  Trouble(AppLocalizations sentences, const QString& text, QWidget* parent = nullptr);

  void setText(const QString& text);
  QString text() const;
  // With a report, the strip offers to copy it; the action does the copying.
  // An empty action takes the button away.
  void setReport(std::function<void()> copyReport);
  CopyReportButton* reportButton() const { return reportButton_; }
  void setDismissible(bool dismissible);
  bool isDismissible() const { return dismissible_; }

 signals:
  void dismissed();

 protected:
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void alignBesideTheIcon();

  AppLocalizations sentences_;
  QHBoxLayout* row_;
  QLabel* sentence_;
  CopyReportButton* reportButton_ = nullptr;
  bool dismissible_ = false;
};

}  // namespace quillet::app
