// The bubble that floats by a word waiting for the user's answer: what kind
// of thing the word looks like, in how many places, why it was suggested, and
// the two answers, Protect or Leave it. It places itself over the screen it
// stands in, beside the word.
#pragma once

#include "app_localizations.h"

#include <QPoint>
#include <QWidget>

namespace quillet::app {

class QButton;

class ChoiceBubble : public QWidget {
  Q_OBJECT

 public:
  // `kindName` names the finding's kind; `placeCount` is how many places
  // wait with the same answer; `reason` says why it was suggested.
  ChoiceBubble(const AppLocalizations& sentences, const QString& kindName, quint32 placeCount,
               const QString& reason, QWidget* parent);
  ~ChoiceBubble() override;

  // Moves the bubble beside the word whose top-left corner is `word`, in
  // the coordinates of the screen it stands in.
  void placeBy(QPoint word);

  QButton* protectButton() const { return protect_; }
  QButton* leaveButton() const { return leave_; }

 signals:
  void protectChosen();
  void leaveChosen();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void uncover();

  QButton* protect_;
  QButton* leave_;
};

}  // namespace quillet::app
