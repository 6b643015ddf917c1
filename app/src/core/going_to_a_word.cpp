/*
 * Orders the waiting words by where they start, steps from one to the next, and tells how far
 * along a given one is. The place whereTheWalkIs counts must agree with the sorted list, so both
 * break ties by list order.
 */
#include "core/going_to_a_word.h"

#include "core/session_state/waiting_words.h"

#include <algorithm>

namespace quillet::app::going_to_a_word {

QList<Finding> theWaitingWordsInReadingOrder(const QList<Finding>& findings) {
  QList<Finding> waiting = session_state::waitingWords(findings);
  std::ranges::stable_sort(waiting, {}, [](const Finding& f) { return f.span().start(); });
  return waiting;
}

std::optional<Finding> theWaitingWordAfter(const QList<Finding>& findings, const Finding& from) {
  const QList<Finding> waiting = theWaitingWordsInReadingOrder(findings);
  if (waiting.isEmpty()) return std::nullopt;
  // Strictly after: with waiting starts 4, 9 and 20, a finding at 9 leads to 20, and one at 20
  // finds none and wraps to 4.
  const auto next = std::ranges::find_if(waiting, [&](const Finding& f) { return f.span().start() > from.span().start(); });
  return next != waiting.end() ? *next : waiting.front();
}

TheWalk whereTheWalkIs(const QList<Finding>& findings, const std::optional<Finding>& at) {
  TheWalk walk;
  qsizetype found = -1;
  for (qsizetype i = 0; i < findings.size(); ++i) {
    if (!session_state::waits(findings[i])) continue;
    ++walk.waiting;
    if (at && found < 0 && findings[i].id() == at->id()) found = i;
  }
  // The count of waiting words is already complete here, so it is given even when the place stays
  // -1.
  if (found < 0) return walk;
  // Its place in reading order: the waiting words that start before it, and
  // those of its start listed before it, as the stable sort leaves them.
  const quint32 start = findings[found].span().start();
  walk.at = 0;
  for (qsizetype i = 0; i < findings.size(); ++i) {
    const Finding& f = findings[i];
    if (!session_state::waits(f)) continue;
    if (f.span().start() < start || (f.span().start() == start && i < found)) ++walk.at;
  }
  return walk;
}

}  // namespace quillet::app::going_to_a_word
