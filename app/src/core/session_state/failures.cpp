/*
 * Turns a failed call into sentences, split on whether apiError() is null. The other functions
 * here build on the sayFailure that takes a language, where a defect is reported once.
 */
#include "core/session_state/failures.h"

#include "core/defects.h"
#include "core/messages.h"
#include "core/sentences.h"

namespace quillet::app::session_state {

FailureSaid sayFailure(const char* during, const CallFailure& failure) {
  return sayFailure(during, failure, sentences::current());
}

FailureSaid sayFailure(const char* during, const CallFailure& failure, const AppLocalizations& language) {
  FailureSaid said{messages::humanMessage(language, failure), std::nullopt};
  if (failure.apiError() == nullptr) {
    reportDefect(during, failure);
  } else {
    said.trouble = said.sentence;
  }
  return said;
}

FailureSaid sayFailureAboutASession(const char* during, const CallFailure& failure, const QString& sessionName) {
  FailureSaid said = sayFailure(during, failure);
  // Only the core's error is worded again; a defect keeps the general sentence and was already
  // reported by sayFailure.
  if (said.trouble) {
    said.sentence = messages::humanMessageAboutASession(sentences::current(), failure, sessionName);
    said.trouble = said.sentence;
  }
  return said;
}

FailureSaid keepTrouble(std::optional<QString>& trouble, const char* during, const CallFailure& failure) {
  FailureSaid said = sayFailure(during, failure);
  // A defect leaves the earlier trouble standing.
  if (said.trouble) trouble = said.trouble;
  return said;
}

}  // namespace quillet::app::session_state
