/*
 * Takes a letter through the real core by awaited calls, one after another: vault, session,
 * conversation, import, protection, payload. The payload's text and tokens are then built into a
 * PDF outside the core's API, and the PDF's bytes go back in to be read. A step uses what earlier
 * ones left, so a failed call is logged and ends the run with no value, except for the closing of
 * the session.
 */
#include "came_back_support.h"

#include "bridge/api.h"
#include "core/protected_pdf/build_pdf.h"
#include "support/core_replies.h"

#include <QDebug>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app::testing {

namespace {

const QString kLetter =
    u"Dear Anna Schneider,\n"
    u"please pay the rent to DE89 3704 0044 0532 0130 00 by Friday.\n"_s;

// Unwraps two layers: the outer one is empty when no reply came, the inner one holds either the
// value or the core's error.
template <class T>
std::optional<T> valueOf(const Pending<CallResult<T>>& pending, const char* step) {
  const auto reply = awaited(pending);
  if (!reply) {
    qWarning("%s: no reply came", step);
    return std::nullopt;
  }
  if (!*reply) {
    qWarning("%s: %s", step, qPrintable(describe(reply->error())));
    return std::nullopt;
  }
  return **reply;
}

bool done(const Pending<CallResult<void>>& pending, const char* step) {
  const auto reply = awaited(pending);
  if (reply && *reply) return true;
  qWarning("%s: %s", step, reply ? qPrintable(describe(reply->error())) : "no reply came");
  return false;
}

// Answers every finding that waits for the user's word with "protect".
bool protectEveryFinding(quint32 session) {
  // Answering may change the findings, so each round takes a fresh snapshot and answers one. If
  // each answer settles one finding, 19 can be settled, since the last round must still see none
  // waiting.
  for (int round = 0; round < 20; ++round) {
    const auto snapshot = valueOf(api::workspaceSnapshot(session), "workspaceSnapshot");
    if (!snapshot) return false;
    const auto& findings = snapshot->findings();
    const auto waiting =
        std::ranges::find_if(findings, [](const Finding& f) { return f.state() == MarkState::suggested; });
    if (waiting == findings.end()) return true;
    if (!valueOf(api::answerFinding(session, waiting->id(), FindingAnswer::protect), "answerFinding")) return false;
  }
  return false;
}

}  // namespace

std::optional<CameBack> aLetterThatCameBack(const QString& conversation, const QString& passphrase) {
  const auto home = valueOf(api::homeSnapshot(), "homeSnapshot");
  if (!home) return std::nullopt;
  // The state was read once, before either call, so a vault created here is not unlocked a second
  // time below.
  if (home->vaultState() == VaultState::absent &&
      !valueOf(api::vaultCreateWithPassphrase(passphrase), "vaultCreateWithPassphrase")) {
    return std::nullopt;
  }
  if (home->vaultState() == VaultState::locked &&
      !valueOf(api::vaultUnlockWithPassphrase(passphrase), "vaultUnlockWithPassphrase")) {
    return std::nullopt;
  }
  const auto session = valueOf(api::openSession(std::nullopt, u"en"_s), "openSession");
  if (!session) return std::nullopt;
  if (!valueOf(api::conversationBegin(conversation, *session), "conversationBegin")) return std::nullopt;
  if (!valueOf(api::importDocument(*session, u"letter.txt"_s, kLetter.toUtf8(), DocumentKind::txt), "importDocument"))
    return std::nullopt;
  if (!protectEveryFinding(*session)) return std::nullopt;
  const auto payload = valueOf(api::payloadToTakeOut(*session), "payloadToTakeOut");
  if (!payload) return std::nullopt;

  // The values must stay spelled as in kLetter. The ReturnedDocument is only a filler until the
  // core has read the PDF.
  CameBack back{conversation, {u"Anna"_s, u"Schneider"_s, u"DE89 3704 0044 0532 0130 00"_s},
                u"__Q_ZZ99_PERSON_1A2B3C4D__"_s, {}, ReturnedDocument({}, 0, VaultState::absent, 0, 0, {}, {}, {})};
  // The foreign token joins the text before the hash is taken, so the stamp matches the whole
  // text, while its token list stays the payload's own.
  const QString text = payload->text() + u"\nSigned on behalf of "_s + back.foreignToken + u"."_s;
  const protected_pdf::PdfStamp stamp{u"q_core"_s, payload->tokens(), {{u"Person"_s, 1}, {u"IBAN"_s, 1}},
                                      protected_pdf::sha256OfText(text)};
  const auto pdf = protected_pdf::buildProtectedPdf({text, payload->answerPageToken(), u"en"_s, stamp});
  if (!pdf) {
    qWarning("the protected PDF was not built: %s", qPrintable(pdf.error().what));
    return std::nullopt;
  }
  back.pdf = *pdf;
  const auto read = valueOf(api::readADocumentThatCameBack(back.pdf, DocumentKind::pdf), "readADocumentThatCameBack");
  if (!read) return std::nullopt;
  back.document = *read;
  // The result is already complete, so a failure to close is only logged.
  done(api::closeSession(*session), "closeSession");
  return back;
}

}  // namespace quillet::app::testing
