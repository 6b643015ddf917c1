#include "core/session_state/failures.h"

#include "core/defects.h"
#include "core/messages.h"
#include "core/sentences.h"

namespace quillet::app::session_state {

FailureSaid sayFailure(const char* during, const CallFailure& failure) {
  FailureSaid said{messages::humanMessage(sentences::current(), failure), std::nullopt};
  if (failure.apiError() == nullptr) {
    reportDefect(during, failure);
  } else {
    said.trouble = said.sentence;
  }
  return said;
}

}  // namespace quillet::app::session_state
