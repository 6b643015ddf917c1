/*
 * Answers the waiting findings of a session one at a time, reading a new workspace snapshot after
 * each answer, because one answer can settle others too. The ids already tried are carried between
 * snapshots, so a finding that stays waiting is not picked again and the loop ends.
 */
#include "support/every_finding.h"

#include "support/core_replies.h"

#include "bridge/api.h"

#include <QSet>

#include <algorithm>
#include <optional>

namespace quillet::app::testing {

namespace {

struct Waiting {
  quint32 count = 0;
  std::optional<quint32> next;  // the first not tried yet
};

std::expected<Waiting, QString> waitingIn(quint32 session, const QSet<quint32>& tried) {
  const auto snapshot = awaited(api::workspaceSnapshot(session));
  if (!snapshot) return std::unexpected(QStringLiteral("workspaceSnapshot: no reply"));
  if (!*snapshot) return std::unexpected(QStringLiteral("workspaceSnapshot: ") + outcomeOf(*snapshot));
  Waiting waiting;
  for (const Finding& finding : (*snapshot)->findings()) {
    if (finding.state() != MarkState::suggested) continue;
    ++waiting.count;
    // Counted above even when tried, so that refused findings still show in the final difference.
    if (!waiting.next && !tried.contains(finding.id())) waiting.next = finding.id();
  }
  return waiting;
}

}  // namespace

std::expected<quint32, QString> answerEveryWaitingFinding(quint32 session, FindingAnswer answer) {
  QSet<quint32> tried;
  auto before = waitingIn(session, tried);
  if (!before) return std::unexpected(before.error());
  auto now = before;
  while (now->next) {
    tried.insert(*now->next);
    const auto report = awaited(api::answerFinding(session, *now->next, answer));
    if (!report) return std::unexpected(QStringLiteral("answerFinding: no reply"));
    // A refusal with this error is no failure: the finding stays in `tried` and the loop moves on.
    if (!*report && !endedWith<ApiError_BadSpan>(*report))
      return std::unexpected(QStringLiteral("answerFinding: ") + outcomeOf(*report));
    now = waitingIn(session, tried);
    if (!now) return std::unexpected(now.error());
  }
  // With 5 waiting at first and 1 refused to the end, this is 4.
  return before->count - now->count;
}

}  // namespace quillet::app::testing
