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
  const auto next = std::ranges::find_if(waiting, [&](const Finding& f) { return f.span().start() > from.span().start(); });
  return next != waiting.end() ? *next : waiting.front();
}

qsizetype theWalkIsAt(const QList<Finding>& waiting, const std::optional<Finding>& at) {
  if (!at) return -1;
  const auto found = std::ranges::find_if(waiting, [&](const Finding& f) { return f.id() == at->id(); });
  return found != waiting.end() ? found - waiting.begin() : -1;
}

}  // namespace quillet::app::going_to_a_word
