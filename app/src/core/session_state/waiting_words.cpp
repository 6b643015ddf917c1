/*
 * Filters findings through one test, waits, and finds the earliest in the text among those that
 * pass.
 */
#include "core/session_state/waiting_words.h"

#include <algorithm>

namespace quillet::app::session_state {

bool waits(const Finding& finding) { return finding.state() == MarkState::suggested; }

QList<Finding> waitingWords(const QList<Finding>& findings) {
  QList<Finding> waiting;
  for (const Finding& finding : findings) {
    if (waits(finding)) waiting.append(finding);
  }
  return waiting;
}

std::optional<Finding> theFirstWaitingWord(const QList<Finding>& findings) {
  // Kept in a local because min_element returns an iterator into it, read below.
  const QList<Finding> waiting = waitingWords(findings);
  // The first of equal smallest starts, as min_element keeps it.
  const auto first = std::ranges::min_element(waiting, {}, [](const Finding& f) { return f.span().start(); });
  // When nothing waits, the iterator is end() and must not be dereferenced.
  if (first == waiting.end()) return std::nullopt;
  return *first;
}

}  // namespace quillet::app::session_state
