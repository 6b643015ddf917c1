// One exchange of the chat as it travelled: the question as it was sent and
// the answer as it came back, both coded, with their tokens; and, unfolded
// on demand, the answer with the user's values put back on this device.
#pragma once

#include "app_localizations.h"
#include "bridge/bridged_records.h"

#include <QString>
#include <QWidget>

#include <functional>

namespace quillet::app {

class ChatTurn : public QWidget {
  Q_OBJECT

 public:
  // `index`: its place in the thread, from 0. `shown`: its restored answer
  // is unfolded. `toggle` folds or unfolds it; `copyRestored` is handed the
  // restored text to copy.
  ChatTurn(const AppLocalizations& sentences, const TurnRow& turn, int index, bool shown, std::function<void()> toggle,
           std::function<void(QString)> copyRestored, QWidget* parent = nullptr);

  // The keys of the unfolded answer and of the button that unfolds it.
  static QString bubbleKey(int index);
  static QString showKey(int index);
};

// The text as it would leave: its tokens whole in the brown monospaced face
// of the Safe column, the words around them plain.
QWidget* codedText(const QString& text);

}  // namespace quillet::app
