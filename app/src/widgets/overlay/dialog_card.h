// The card most dialogs show: a title, a body that scrolls when the window
// is too small for it, the trouble strip where a failed call inside the dialog
// says what went wrong (the dialog stays open), and the actions, gathered at
// the end of the last row and wrapping when narrow.
#pragma once

#include "app_localizations.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QAbstractButton;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace quillet::app {

class FlowLayout;
class QButton;
class Trouble;

class DialogCard : public QWidget {
  Q_OBJECT

 public:
  // `key` names the dialog; an empty title shows none.
  DialogCard(AppLocalizations sentences, const QString& key, const QString& title, QWidget* parent = nullptr);

  // Where the dialog's own content goes, top to bottom in reading order.
  QVBoxLayout* body() const { return body_; }
  // Content that stays in view while the body scrolls: just under the
  // title, or just above the trouble strip.
  void addAboveBody(QWidget* widget);
  void addBelowBody(QWidget* widget);
  // The key of the scrolling body, for a dialog found from outside by it.
  void setBodyKey(const QString& key);
  // The spoken name of the dialog and its body, for one whose head is its
  // own rather than the title.
  void setSpokenName(const QString& name);
  // Adds a button to the actions, after those already there.
  QButton* addAction(QButton* button);
  // Enter, anywhere in the dialog where the control in focus does not take
  // it, presses this button while it is enabled.
  void setEnterPresses(QAbstractButton* button);
  // The sentence of a failed call, or none to take the strip away.
  void setTrouble(const std::optional<QString>& sentence);
  std::optional<QString> trouble() const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void letTheKeyboardScroll();

  QVBoxLayout* column_;
  QLabel* title_;
  QScrollArea* scroll_;
  QWidget* bodyHolder_;
  QVBoxLayout* body_;
  Trouble* trouble_;
  QWidget* actions_;
  FlowLayout* actionRow_;
  QPointer<QAbstractButton> enterPresses_;
};

}  // namespace quillet::app
