/*
 * Two coroutines run the chat's steps on the Workbench in order, each answering with the sentence
 * of a refusal or with nothing, and a plain reading fetches one sentence of the current catalogue.
 */
#include "core/session_state/chat_flows.h"

#include "core/sentences.h"
#include "core/session_state/workbench.h"
#include "core/the_clipboard.h"

#include <utility>

namespace quillet::app::session_state {

Task<std::optional<QString>> copyTheChat(Workbench& workbench) {
  the_clipboard::emptyTheClipboardFirst();
  const std::optional<QString> refused = co_await workbench.takeTheChatOut();
  co_return refused;
}

Task<std::optional<QString>> theChatAsks(Workbench& workbench, QString provider, QString question) {
  // Trimming serves the test alone; the question goes on with its outer blanks.
  if (question.trimmed().isEmpty()) co_return sentences::current().writeAQuestionFirst();
  the_clipboard::emptyTheClipboardFirst();
  // A refusal here ends the flow before the provider is asked.
  const std::optional<QString> notSet = co_await workbench.setQuestion(std::move(question));
  if (notSet) co_return notSet;
  const std::optional<QString> refused = co_await workbench.askTheQuestionAlone(std::move(provider));
  co_return refused;
}

QString theChatKeepsNothing() { return sentences::current().theChatKeepsNothing(); }

}  // namespace quillet::app::session_state
