// What a state object makes of a call of the core that failed. Only the
// core's own error is something the user did or can mend, so only it becomes
// the trouble sentence a screen shows; any other failure is a defect, written
// to standard error here, once, and never lost. A caller that hands a
// sentence back gets one in either case.
#pragma once

#include "bridge/call_failure.h"
#include "bridge/call_runner.h"
#include "core/defects.h"

#include "app_localizations.h"

#include <QString>

#include <optional>

namespace quillet::app::session_state {

struct FailureSaid {
  // What a caller is told: the core's error in the current language, or the
  // sentence for a trouble nothing the user did explains.
  QString sentence;
  // What becomes the trouble: the core's error alone.
  std::optional<QString> trouble;
};

// `during` names the step for the defect's line ("rescanning the document").
// The sentence is in the current language, or in `language` when given.
FailureSaid sayFailure(const char* during, const CallFailure& failure);
FailureSaid sayFailure(const char* during, const CallFailure& failure, const AppLocalizations& language);

// As sayFailure, for a call about the stored conversation named
// `sessionName`: a file of it the core could not read is said as that
// session's, not as the vault's.
FailureSaid sayFailureAboutASession(const char* during, const CallFailure& failure, const QString& sessionName);

// As sayFailure, and the core's error, if that is what failed, becomes
// `trouble`: what a state object keeps of a failed call.
FailureSaid keepTrouble(std::optional<QString>& trouble, const char* during, const CallFailure& failure);

// What a read that only feeds a side band gives: its value, or nothing when
// the core cannot say. A defect is still reported.
template <class T>
std::optional<T> readQuietly(const CallResult<T>& read, const char* during) {
  if (read) return *read;
  if (read.error().apiError() == nullptr) reportDefect(during, read.error());
  return std::nullopt;
}

}  // namespace quillet::app::session_state
