// The small controls of the two columns: the step lock that ties their
// scrolling, the rail that brings the hidden Safe column back, the switch
// between tokens drawn as chips or plain, the note of an empty column, and
// the splitter between the columns, which a drag or the arrow keys move.
#pragma once

#include "app_localizations.h"

#include <QWidget>

class QLabel;

namespace quillet::app {

class QButton;

// "In step" in brown with a link, or "Apart" in grey with the link parted.
QButton* stepLock(const AppLocalizations& sentences, bool stepping, QWidget* parent);
void showStepping(QButton& lock, const AppLocalizations& sentences, bool stepping);

// The strip in the hidden Safe column's place; its button emits clicked().
class SafeRail : public QWidget {
  Q_OBJECT

 public:
  SafeRail(const AppLocalizations& sentences, QWidget* parent = nullptr);
  QButton* button() const { return open_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void pointToTheStart();

  QButton* open_;
};

// The chips-or-plain switch and the button that hides the Safe column.
class SafeTrailing : public QWidget {
  Q_OBJECT

 public:
  SafeTrailing(const AppLocalizations& sentences, QWidget* parent = nullptr);
  void showChips(bool chips);
  QButton* chipsButton() const { return chips_; }
  QButton* plainButton() const { return plain_; }
  QButton* closeButton() const { return close_; }

 signals:
  void chipsChosen(bool chips);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void pointToTheEnd();

  QButton* chips_;
  QButton* plain_;
  QButton* close_;
};

// The centred grey sentence of a column with nothing to show.
QLabel* emptyNote(const QString& text, QWidget* parent);

// The line between the columns. It reports the drag's distance from where
// it began, in the direction of the text (towards the end edge is positive),
// and the arrow keys step it while it has focus.
class ColumnSplitter : public QWidget {
  Q_OBJECT

 public:
  ColumnSplitter(const AppLocalizations& sentences, QWidget* parent = nullptr);
  bool dragging() const { return dragging_; }

  static constexpr int keyStep = 10;

 signals:
  void dragStarted();
  void dragMoved(qreal towardsTheEnd);
  void dragEnded();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  qreal towardsTheEnd(qreal globalX) const;

  bool dragging_ = false;
  qreal startX_ = 0;
};

}  // namespace quillet::app
