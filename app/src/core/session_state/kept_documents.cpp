#include "core/session_state/kept_documents.h"

#include "core/sentences.h"

#include <QSet>

#include <algorithm>

namespace quillet::app::session_state {

std::optional<QString> theDoorsOfAKeptDocument(const KeptRow& kept, const QList<TurnRow>& turns) {
  // A turn names its kept entry by the entry's label ("doc3", "chat12"),
  // never by the title the user gave it.
  const auto ofTheEntry = [&kept](const TurnRow& turn) { return turn.kept() == kept.label(); };
  if (std::ranges::none_of(turns, ofTheEntry)) return std::nullopt;
  QSet<quint32> chats;
  for (const TurnRow& turn : turns) {
    if (ofTheEntry(turn) && turn.chat() > 0) chats.insert(turn.chat());
  }
  const bool answered = std::ranges::any_of(turns, [&](const TurnRow& turn) {
    const bool looked = ofTheEntry(turn) || (turn.chat() > 0 && chats.contains(turn.chat()));
    return looked && !turn.answerText().isEmpty();
  });
  return answered ? sentences::current().sentToAiAnswered() : sentences::current().sentToAiNoAnswerYet();
}

}  // namespace quillet::app::session_state
