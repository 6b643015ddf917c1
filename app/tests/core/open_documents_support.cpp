/*
 * Drives the core through its api calls to set up documents and chats for tests, waiting for each
 * reply before the next step. A document is built in a fixed order: vault, session, conversation,
 * import, answers, and last the Workbench, which therefore reads a session already filled. Failure
 * at a step ends the work at once with false or null, and what earlier steps made in the core is
 * not undone here.
 */
#include "open_documents_support.h"

#include "support/core_replies.h"

#include "bridge/api.h"

#include <QTest>

#include <algorithm>

namespace quillet::app::testing {

// True needs a round whose fresh snapshot shows nothing waiting, so at most 49 answers can come
// before it; the bound keeps a word that stays suggested from looping forever.
bool answerEveryWaitingWord(quint32 session) {
  // Answering one may settle others: ask again after each.
  for (int round = 0; round < 50; ++round) {
    const auto snapshot = awaited(api::workspaceSnapshot(session));
    if (!snapshot || !*snapshot) return false;
    const QList<Finding> findings = (*snapshot)->findings();
    const auto waiting =
        std::ranges::find_if(findings, [](const Finding& f) { return f.state() == MarkState::suggested; });
    if (waiting == findings.end()) return true;
    const auto answered = awaited(api::answerFinding(session, waiting->id(), FindingAnswer::protect));
    if (!answered || !*answered) return false;
  }
  return false;
}

std::unique_ptr<Workbench> aWorkbenchThatRead(quint32 session, const QString& pack) {
  auto workbench = std::make_unique<Workbench>(pack, std::nullopt, session);
  auto read = workbench->readTheScanThatArrivedWithIt();
  // qWaitFor keeps the event loop running while it polls, and gives up after coreWaitMs.
  if (!QTest::qWaitFor([&] { return read.isDone(); }, coreWaitMs)) return nullptr;
  if (!workbench->snapshot()) return nullptr;
  return workbench;
}

std::unique_ptr<Workbench> aDocumentRead(const QString& text, const QString& pack, bool answerWhatWaits,
                                         const std::optional<QString>& vaultPassphrase) {
  if (vaultPassphrase) {
    const auto created = awaited(api::vaultCreateWithPassphrase(*vaultPassphrase));
    if (!created || !*created) return nullptr;
  }
  const auto session = awaited(api::openSession(std::nullopt, pack));
  if (!session || !*session) return nullptr;
  // The conversation is begun on the still empty session, before the import below.
  if (vaultPassphrase) {
    const auto row = awaited(api::conversationBegin(QStringLiteral("Rent"), **session));
    if (!row || !*row) return nullptr;
  }
  if (!text.isEmpty()) {
    const auto imported =
        awaited(api::importDocument(**session, QStringLiteral("bill.txt"), text.toUtf8(), DocumentKind::txt));
    if (!imported || !*imported) return nullptr;
  }
  if (answerWhatWaits && !answerEveryWaitingWord(**session)) return nullptr;
  return aWorkbenchThatRead(**session, pack);
}

bool anExchange(quint32 session, const QString& question) {
  const auto asked = awaited(api::setQuestion(session, question));
  if (!asked || !*asked) return false;
  // The handle ties the pasted answer to the question just built, so it must come first.
  const auto handle = awaited(api::buildTheQuestionAlone(session));
  if (!handle || !*handle) return false;
  const auto answer = awaited(api::ingestAnswer(**handle, QStringLiteral("By Friday.")));
  return answer && *answer;
}

}  // namespace quillet::app::testing
