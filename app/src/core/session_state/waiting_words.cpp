#include "core/session_state/waiting_words.h"

namespace quillet::app::session_state {

namespace {

bool waits(const Finding& finding) { return finding.state() == MarkState::suggested; }

}  // namespace

QList<Finding> waitingWords(const QList<Finding>& findings) {
  QList<Finding> waiting;
  for (const Finding& finding : findings) {
    if (waits(finding)) waiting.append(finding);
  }
  return waiting;
}

std::optional<Finding> theFirstWaitingWord(const QList<Finding>& findings) {
  const Finding* first = nullptr;
  for (const Finding& finding : findings) {
    if (waits(finding) && (first == nullptr || finding.span().start() < first->span().start())) first = &finding;
  }
  if (first == nullptr) return std::nullopt;
  return *first;
}

}  // namespace quillet::app::session_state
