#include "bridge/record_readings.h"

#include <QSet>

namespace quillet::app {

quint32 revealSecondsShown(quint32 remainingMillis) {
  return remainingMillis / 1000 + (remainingMillis % 1000 != 0 ? 1 : 0);
}

bool keptEntryAnswered(const KeptRow& entry, const QList<TurnRow>& turns) {
  QSet<quint32> chats;
  for (const TurnRow& turn : turns) {
    if (turn.kept() != entry.label()) continue;
    if (!turn.answerText().isEmpty()) return true;
    // Chat 0 is no chat: its turns belong together only by their reference.
    if (turn.chat() > 0) chats.insert(turn.chat());
  }
  for (const TurnRow& turn : turns) {
    if (chats.contains(turn.chat()) && !turn.answerText().isEmpty()) return true;
  }
  return false;
}

}  // namespace quillet::app
