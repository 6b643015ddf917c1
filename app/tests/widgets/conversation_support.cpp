/*
 * Builds up a conversation by awaited calls to the core, each using what the one before returned.
 * The session's number ties the two steps together: the first opens it, the second imports, asks
 * and answers in it. The first failure ends the run without a log line.
 */
#include "conversation_support.h"

#include "support/core_replies.h"
#include "support/every_finding.h"

#include "bridge/api.h"

using namespace Qt::Literals::StringLiterals;

namespace quillet::app::testing {

std::optional<BegunConversation> aConversationBegun(const QString& passphrase) {
  const auto created = awaited(api::vaultCreateWithPassphrase(passphrase));
  // The first test is for a reply that never came, the second for one that carries an error.
  if (!created || !*created) return std::nullopt;
  const auto session = awaited(api::openSession(std::nullopt, u"en"_s));
  if (!session || !*session) return std::nullopt;
  const auto row = awaited(api::conversationBegin(u"Rent"_s, **session));
  if (!row || !*row) return std::nullopt;
  return BegunConversation{(*row)->id(), **session};
}

bool anExchangeIn(quint32 session) {
  const QString note = u"The rent is due on Friday.\n"_s;
  const auto imported = awaited(api::importDocument(session, u"rent.txt"_s, note.toUtf8(), DocumentKind::txt));
  if (!imported || !*imported) return false;
  if (!answerEveryWaitingFinding(session, FindingAnswer::protect)) return false;
  const auto asked = awaited(api::setQuestion(session, u"When is it due?"_s));
  if (!asked || !*asked) return false;
  const auto handle = awaited(api::buildTheQuestionAlone(session));
  if (!handle || !*handle) return false;
  // The handle from building the question is what ties this answer to it.
  const auto answer = awaited(api::ingestAnswer(**handle, u"By Friday."_s));
  return answer && *answer;
}

std::optional<BegunConversation> aConversationWithOneExchange(const QString& passphrase) {
  const std::optional<BegunConversation> begun = aConversationBegun(passphrase);
  if (!begun || !anExchangeIn(begun->session)) return std::nullopt;
  return begun;
}

}  // namespace quillet::app::testing
