/*
 * Turns errors, refusals and failed calls into finished sentences from the catalogue passed in. An
 * error's variant is visited by ErrorSentence, which visits a second variant when a document or a
 * network call was refused. The functions for a particular situation, such as a session or a
 * chosen file, first look for the case they word differently and otherwise fall back to
 * humanMessage. Reasons worded outside the catalogue pass through small helpers that settle the
 * capital, the final stop and the isolates, so who adds the stop matters: callers strip or add one
 * on that basis.
 */
#include "core/messages.h"

#include <QChar>
#include <QStringList>

#include <variant>

namespace quillet::app::messages {

namespace {

// The core writes its reasons in lower case without a final stop. As a
// sentence of its own: trimmed, its first unit in upper case, one stop at the
// end; nothing left gives the sentence for a trouble without a name.
QString asSentence(const AppLocalizations& sentences, const QString& reason) {
  // Trimming comes first, so that blanks alone count as empty and the capital and the stop land on
  // real text: " no such place " becomes "No such place."
  QString text = reason.trimmed();
  if (text.isEmpty()) return sentences.unnamedTrouble();
  text[0] = text[0].toUpper();
  if (!text.endsWith(u'.')) text += u'.';
  return text;
}

// A reason made ready to stand after a dash: trimmed, its first unit in
// lower case, without a final stop; empty when nothing is left.
QString clauseOf(const QString& reason) {
  // The empty result is the signal for callers to say that no reason was reported; indexing the
  // first unit also relies on that early return.
  QString text = reason.trimmed();
  if (text.isEmpty()) return text;
  text[0] = text[0].toLower();
  if (text.endsWith(u'.')) text.chop(1);
  return text;
}

// As a clause after a dash inside one of our sentences: isolated, ending in
// exactly one stop.
QString asClause(const AppLocalizations& sentences, const QString& reason) {
  const QString text = clauseOf(reason);
  if (text.isEmpty()) return sentences.theReasonWasNotReported();
  // The stop goes outside the isolate, so it belongs to our sentence, and withoutFinalStop can
  // find it as the last unit.
  return theirOwnWord(text) + u'.';
}

// Looks at the very last unit only: a stop standing before a closing isolate stays where it is.
QString withoutFinalStop(QString text) {
  if (text.endsWith(u'.')) text.chop(1);
  return text;
}

// One overload per variant: a variant the interface gains fails to compile
// here until it has its sentence.
struct RefusalSentence {
  // Both members are references, so the visitor is built inside the std::visit call and must not
  // outlive it.
  const AppLocalizations& l;
  const QString& detail;

  QString operator()(const Refusal_ScannedPdfNoTextLayer& r) const {
    return r.pages() == 1 ? l.refusalScannedOnePage() : l.refusalScannedPages(r.pages());
  }
  QString operator()(const Refusal_EncryptedPdf&) const { return l.refusalEncryptedPdf(); }
  QString operator()(const Refusal_UnsupportedEncoding& r) const {
    return l.refusalUnsupportedEncoding(r.readablePercent(), r.page());
  }
  QString operator()(const Refusal_UnreadableStructure& r) const { return l.refusalUnreadableStructure(r.page()); }
  // The reader says what it found broken; that says more than our sentence.
  QString operator()(const Refusal_MalformedDocument&) const {
    return detail.isEmpty() ? l.refusalMalformedDocument() : asSentence(l, detail);
  }
  QString operator()(const Refusal_DocumentTooLarge& r) const {
    return l.refusalDocumentTooLarge(r.mib(), r.limitMib());
  }
  QString operator()(const Refusal_TooManyPages& r) const { return l.refusalTooManyPages(r.pages(), r.limit()); }
  QString operator()(const Refusal_TextTooLarge& r) const { return l.refusalTextTooLarge(r.limitMib()); }
  QString operator()(const Refusal_CompressionBomb& r) const { return l.refusalCompressionBomb(r.ratio()); }
  QString operator()(const Refusal_TooManyParts& r) const { return l.refusalTooManyParts(r.parts(), r.limit()); }
  // The core counts in milliseconds and the sentence in seconds: 30000 becomes 30.
  QString operator()(const Refusal_TookTooLong& r) const { return l.refusalTookTooLong(r.millis() / 1000); }
  QString operator()(const Refusal_EmptyDocument&) const { return l.refusalEmptyDocument(); }
  QString operator()(const Refusal_TextInDisplayForms& r) const { return l.refusalTextInDisplayForms(r.percent()); }
};

// Takes the detail beside the refusal as RefusalSentence does, but only the address refusal reads
// it. A locked vault is worded here by what it keeps from the call, the key, and not by the
// general sentence for a locked vault.
struct NetworkRefusalSentence {
  const AppLocalizations& l;
  const QString& detail;

  QString operator()(const NetworkRefusal_NotConnected&) const { return l.networkNotConnected(); }
  QString operator()(const NetworkRefusal_VaultLocked&) const { return l.theKeyIsBehindTheLockedVault(); }
  // The address rule says what is wrong with the address.
  QString operator()(const NetworkRefusal_InsecureUrl&) const {
    return detail.isEmpty() ? l.networkInsecureUrl() : asSentence(l, detail);
  }
  QString operator()(const NetworkRefusal_Redirected&) const { return l.networkRedirected(); }
  QString operator()(const NetworkRefusal_BadStatus& r) const { return l.networkBadStatus(r.status()); }
  QString operator()(const NetworkRefusal_Timeout&) const { return l.networkTimeout(); }
  QString operator()(const NetworkRefusal_ResponseTooLarge& r) const {
    return l.networkResponseTooLarge(r.limitKib());
  }
  QString operator()(const NetworkRefusal_PayloadTooLarge& r) const {
    return l.networkPayloadTooLarge(r.kib(), r.limitKib());
  }
  QString operator()(const NetworkRefusal_Unreadable&) const { return l.networkUnreadable(); }
  QString operator()(const NetworkRefusal_Unreachable&) const { return l.networkUnreachable(); }
};

// A reason that makes up the whole message goes through asSentence; one placed inside a catalogue
// sentence goes through asClause, which isolates it. Using the wrong one would put a capital after
// the dash or leave the message starting in lower case.
struct ErrorSentence {
  const AppLocalizations& l;

  QString operator()(const ApiError_NotImplemented&) const { return l.troubleNotImplemented(); }
  QString operator()(const ApiError_InvalidSession&) const { return l.troubleInvalidSession(); }
  QString operator()(const ApiError_InvalidHandle&) const { return l.troubleInvalidHandle(); }
  QString operator()(const ApiError_StalePayload&) const { return l.troubleStalePayload(); }
  QString operator()(const ApiError_VaultLocked&) const { return l.troubleVaultLocked(); }
  QString operator()(const ApiError_ProviderUnavailable&) const { return l.troubleProviderUnavailable(); }
  QString operator()(const ApiError_OpenSuggestions& e) const {
    // Only a count of exactly 1 takes the singular sentence; 0 would take the plural one.
    return e.count() == 1 ? l.oneWordWaits() : l.wordsWait(e.count());
  }
  QString operator()(const ApiError_InputRefused& e) const { return asSentence(l, e.reason()); }
  QString operator()(const ApiError_NotFound& e) const { return asSentence(l, e.reason()); }
  QString operator()(const ApiError_VaultAbsent&) const { return l.troubleVaultAbsent(); }
  QString operator()(const ApiError_VaultAlreadyExists&) const { return l.troubleVaultAlreadyExists(); }
  QString operator()(const ApiError_StorageRefused& e) const {
    return l.troubleStorageRefused(asClause(l, e.reason()));
  }
  QString operator()(const ApiError_VaultChangedElsewhere&) const { return l.troubleVaultChangedElsewhere(); }
  QString operator()(const ApiError_SessionChangedElsewhere&) const { return l.troubleSessionChangedElsewhere(); }
  // The sentence goes on after the reason, so the reason's stop goes.
  QString operator()(const ApiError_StoragePermissionsKept& e) const {
    return l.troubleStoragePermissionsKept(withoutFinalStop(asClause(l, e.reason())));
  }
  QString operator()(const ApiError_DocumentRefused& e) const {
    // The detail travels along with the reason, since some refusals prefer the core's own words to
    // the catalogue's.
    return std::visit(RefusalSentence{l, e.detail()}, e.reason().variant());
  }
  QString operator()(const ApiError_BadSpan&) const { return l.troubleBadSpan(); }
  QString operator()(const ApiError_UnknownToken&) const { return l.troubleUnknownToken(); }
  QString operator()(const ApiError_NothingToSend&) const { return l.troubleNothingToSend(); }
  QString operator()(const ApiError_PayloadRefused& e) const { return asSentence(l, e.reason()); }
  QString operator()(const ApiError_SessionWithoutItsDocument&) const {
    return l.troubleSessionWithoutItsDocument();
  }
  QString operator()(const ApiError_NetworkRefused& e) const {
    return std::visit(NetworkRefusalSentence{l, e.detail()}, e.reason().variant());
  }
  QString operator()(const ApiError_UnsupportedKdfParameters&) const { return l.troubleUnsupportedKdfParameters(); }
  QString operator()(const ApiError_TrailingVaultData&) const { return l.troubleTrailingVaultData(); }
  QString operator()(const ApiError_VaultAuthenticationFailed&) const {
    return l.troubleVaultAuthenticationFailed();
  }
  QString operator()(const ApiError_PayloadAlreadySent&) const { return l.troublePayloadAlreadySent(); }
  QString operator()(const ApiError_VaultRequired&) const { return l.troubleVaultRequired(); }
  QString operator()(const ApiError_BetweenColumns&) const { return l.troubleBetweenColumns(); }
};

struct WhoAnswered {
  const AppLocalizations& l;

  QString operator()(const TurnVia_NotRecorded&) const { return l.answeredNotRecorded(); }
  QString operator()(const TurnVia_Pasted&) const { return l.answeredByHand(); }
  // The provider's name comes back bare, without isolates, unlike the values that theirOwnWord
  // prepares for a sentence.
  QString operator()(const TurnVia_Through& via) const { return via.provider(); }
};

}  // namespace

QString humanMessage(const AppLocalizations& sentences, const ApiError& error) {
  return std::visit(ErrorSentence{sentences}, error.variant());
}

// A null apiError means that the failure carries no error from the core, so there is no variant to
// visit.
QString humanMessage(const AppLocalizations& sentences, const CallFailure& failure) {
  if (const ApiError* error = failure.apiError()) return humanMessage(sentences, *error);
  return sentences.unnamedTrouble();
}

// Meaningful only for an error about a stored conversation: elsewhere a failed authentication may
// concern the vault itself.
bool itsFileCouldNotBeRead(const ApiError& error) {
  if (error.is<ApiError_VaultAuthenticationFailed>()) return true;
  const auto* refused = error.as<ApiError_PayloadRefused>();
  // Rests on the core's exact wording, in lower case: "there is no such conversation" gives false,
  // while "the record is cut short" gives true. If the core rewords that opening, a missing
  // conversation is reported as an unreadable file.
  return refused != nullptr && !refused->reason().trimmed().startsWith(u"there is no ");
}

QString humanMessageAboutASession(const AppLocalizations& sentences, const CallFailure& failure,
                                  const QString& sessionName) {
  const ApiError* error = failure.apiError();
  // Must come before the fallback, which would word a failed authentication as trouble with the
  // vault.
  if (error != nullptr && itsFileCouldNotBeRead(*error)) return sentences.sessionUnreadable(theirOwnWord(sessionName));
  return humanMessage(sentences, failure);
}

QString troubleOnTheDisk(const AppLocalizations& sentences, const ApiError& error) {
  // Only a refused write is reworded; the others keep their usual sentence, final stop included.
  if (!error.is<ApiError_StorageRefused>()) return humanMessage(sentences, error);
  return sentences.troubleNotSavedYet(whyItWasNotSaved(sentences, error));
}

// A refused write skips its catalogue sentence and gives just the reason: "Disk full." becomes
// "disk full" between isolates, with no stop. Other errors give their whole sentence, which keeps
// its capital and loses only the stop.
QString whyItWasNotSaved(const AppLocalizations& sentences, const ApiError& error) {
  if (const auto* refused = error.as<ApiError_StorageRefused>()) {
    return withoutFinalStop(asClause(sentences, refused->reason()));
  }
  return withoutFinalStop(humanMessage(sentences, error));
}

QString whyItWasNotSaved(const AppLocalizations& sentences, const CallFailure& failure) {
  if (const ApiError* error = failure.apiError()) return whyItWasNotSaved(sentences, *error);
  return withoutFinalStop(sentences.unnamedTrouble());
}

QString refusalOfAChosenFile(const AppLocalizations& sentences, const ApiError& error, DocumentKind kind) {
  const auto* refused = error.as<ApiError_DocumentRefused>();
  // Null both when the error is no document refusal and when the document was refused for another
  // reason, so the one test below covers both.
  const auto* tooLong = refused != nullptr ? refused->reason().as<Refusal_TextTooLarge>() : nullptr;
  // A plain text is read as it is: only what is unpacked from a DOCX or a
  // PDF passes the limit "unpacked".
  if (tooLong != nullptr && kind == DocumentKind::txt) return sentences.refusalPlainTextTooLarge(tooLong->limitMib());
  return humanMessage(sentences, error);
}

// The result is two invisible units longer than the value and no longer compares equal to it, so
// it is for display and not for lookups.
QString theirOwnWord(const QString& value) { return QChar(0x2068) + value + QChar(0x2069); }

QString asTheyWroteIt(const QString& text) { return QChar(0x2066) + text + QChar(0x2069); }

// The separator stays outside the isolates and follows the direction of the surrounding sentence.
// An empty list gives an empty string.
QString theirOwnWords(const QStringList& values, const QString& between) {
  QStringList isolated;
  isolated.reserve(values.size());
  for (const QString& value : values) isolated << theirOwnWord(value);
  return isolated.join(between);
}

// Uses clauseOf directly and not asClause, because asClause would let the first strong letter
// choose the direction, while the system's reason is set left to right.
QString theFileCouldNotBeRead(const AppLocalizations& sentences, const QString& fileName, const QString& reason) {
  const QString text = clauseOf(reason);
  // The system words its reason in its own language, left to right.
  const QString clause = text.isEmpty() ? sentences.theReasonWasNotReported() : asTheyWroteIt(text) + u'.';
  return sentences.couldNotReadTheFile(theirOwnWord(fileName), clause);
}

// The reason must arrive without a final stop, since one is added here. It is not isolated, being
// already in the language of the sentence.
QString theFileWasNotRead(const AppLocalizations& sentences, const QString& fileName, const QString& ourReason) {
  return sentences.couldNotReadTheFile(theirOwnWord(fileName), ourReason + u'.');
}

QString noLanguageSoNothingWasRead(const AppLocalizations& sentences, bool aSessionIsOpen) {
  return aSessionIsOpen ? sentences.noLanguageAndASessionIsOpen() : sentences.noLanguageAndNoSession();
}

QString exactlyWhatWouldLeave(const AppLocalizations& sentences, std::uint64_t valuesReplaced) {
  // Zero values take the general sentence with the number 0 in it.
  return valuesReplaced == 1 ? sentences.exactlyWhatWouldLeaveOneValue()
                             : sentences.exactlyWhatWouldLeave(valuesReplaced);
}

// Asks for the sentence with a null unit as its value and cuts it there: "Send X now" gives "Send
// " and " now". The sentence must hold the value at most once, since only the first and last
// pieces are kept. If sentenceAround isolates the value, the opening isolate ends the first piece
// and the closing one begins the second, so the value drawn between them stays isolated.
AroundTheValue aroundTheValue(const std::function<QString(const QString& value)>& sentenceAround) {
  const QChar mark(u'\0');
  const QStringList pieces = sentenceAround(QString(mark)).split(mark);
  // The mark never appeared, so first and last would be the same piece and the sentence would be
  // shown twice.
  if (pieces.size() == 1) return {pieces.first(), QString()};
  return {pieces.first(), pieces.last()};
}

QString whoAnswered(const AppLocalizations& sentences, const TurnVia& via) {
  return std::visit(WhoAnswered{sentences}, via.variant());
}

QString unnamedTrouble(const AppLocalizations& sentences) { return sentences.unnamedTrouble(); }

// Gives callers without an error at hand the same sentence that a network refusal for a locked
// vault produces.
QString theKeyIsBehindTheLockedVault(const AppLocalizations& sentences) {
  return sentences.theKeyIsBehindTheLockedVault();
}

}  // namespace quillet::app::messages
