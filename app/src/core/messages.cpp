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
  QString text = reason.trimmed();
  if (text.isEmpty()) return sentences.unnamedTrouble();
  text[0] = text[0].toUpper();
  if (!text.endsWith(u'.')) text += u'.';
  return text;
}

// As a clause after a dash inside one of our sentences: trimmed, its first
// unit in lower case, isolated, ending in exactly one stop.
QString asClause(const AppLocalizations& sentences, const QString& reason) {
  QString text = reason.trimmed();
  if (text.isEmpty()) return sentences.theReasonWasNotReported();
  text[0] = text[0].toLower();
  if (text.endsWith(u'.')) text.chop(1);
  return theirOwnWord(text) + u'.';
}

QString withoutFinalStop(QString text) {
  if (text.endsWith(u'.')) text.chop(1);
  return text;
}

// One overload per variant: a variant the interface gains fails to compile
// here until it has its sentence.
struct RefusalSentence {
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
  QString operator()(const Refusal_TookTooLong& r) const { return l.refusalTookTooLong(r.millis() / 1000); }
  QString operator()(const Refusal_EmptyDocument&) const { return l.refusalEmptyDocument(); }
  QString operator()(const Refusal_TextInDisplayForms& r) const { return l.refusalTextInDisplayForms(r.percent()); }
};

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

struct ErrorSentence {
  const AppLocalizations& l;

  QString operator()(const ApiError_NotImplemented&) const { return l.troubleNotImplemented(); }
  QString operator()(const ApiError_InvalidSession&) const { return l.troubleInvalidSession(); }
  QString operator()(const ApiError_InvalidHandle&) const { return l.troubleInvalidHandle(); }
  QString operator()(const ApiError_StalePayload&) const { return l.troubleStalePayload(); }
  QString operator()(const ApiError_VaultLocked&) const { return l.troubleVaultLocked(); }
  QString operator()(const ApiError_ProviderUnavailable&) const { return l.troubleProviderUnavailable(); }
  QString operator()(const ApiError_OpenSuggestions& e) const {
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

QString wordForThePress(const AppLocalizations& l, ProtectAct act) {
  switch (act) {
    case ProtectAct::aSelection: return l.theSelection();
    case ProtectAct::aCell: return l.thatCell();
    case ProtectAct::aPlaceTheBarFound: return l.thatPlace();
  }
  return l.theSelection();
}

struct ProtectSentence {
  const AppLocalizations& l;
  ProtectAct act;

  QString operator()(const ProtectOutcome_Applied& o) const {
    const QString token = theirOwnWord(o.token());
    if (act == ProtectAct::aCell) {
      if (o.places() == 0) return l.everyCellWasAlreadyProtected();
      if (o.places() == 1) return l.protectedOneCell(token);
      return l.protectedCellsDownTheColumn(o.places(), token);
    }
    return o.places() == 1 ? l.protectedAs(token) : l.protectedAsInPlaces(token, o.places());
  }
  QString operator()(const ProtectOutcome_AlreadyProtected& o) const {
    return l.alreadyProtectedBy(theirOwnWord(o.token()), sourceName(l, o.source()).toLower());
  }
  QString operator()(const ProtectOutcome_BelongsToEntity& o) const {
    return l.belongsToEntity(theirOwnWord(o.entity()), theirOwnWord(o.token()));
  }
  QString operator()(const ProtectOutcome_Snapped& o) const {
    const QString pressed = wordForThePress(l, act);
    if (o.spans().size() == 1) return l.pressCutsIntoProtectedTextOne(pressed);
    return l.pressCutsIntoProtectedTextMany(pressed, static_cast<std::uint64_t>(o.spans().size()));
  }
  QString operator()(const ProtectOutcome_StandsOnAToken&) const { return l.theTokenIsAlreadyOurs(); }
};

struct WhoAnswered {
  const AppLocalizations& l;

  QString operator()(const TurnVia_NotRecorded&) const { return l.answeredNotRecorded(); }
  QString operator()(const TurnVia_Pasted&) const { return l.answeredByHand(); }
  QString operator()(const TurnVia_Through& via) const { return via.provider(); }
};

// Session names inside a sentence: each in guillemets and isolated, joined by
// the catalogue's "and".
QString sessionNames(const AppLocalizations& l, const QStringList& names) {
  QStringList quoted;
  quoted.reserve(names.size());
  for (const QString& name : names) quoted.append(u'«' + theirOwnWord(name) + u'»');
  return quoted.join(l.andBetweenNames());
}

// Who put back how many, and why some stayed tokens, the document's own
// counts beside the sum of its sessions' rows.
struct CameBackCounts {
  std::uint64_t stillTokensOfHeldSessions = 0;
  QStringList allSessions;
  QStringList sessionsThatRestored;
};

CameBackCounts countsOf(const ReturnedDocument& document) {
  CameBackCounts counts;
  for (const ReturnedFrom& row : document.from()) {
    counts.stillTokensOfHeldSessions += row.stillTokens();
    counts.allSessions.append(row.name());
    if (row.restored() > 0) counts.sessionsThatRestored.append(row.name());
  }
  return counts;
}

std::optional<QString> whoPutNamesBack(const AppLocalizations& l, const ReturnedDocument& document,
                                       const CameBackCounts& counts) {
  const quint32 restored = document.restored();
  if (restored == 0) {
    if (counts.allSessions.isEmpty()) return std::nullopt;
    return l.thisDocumentCameBackFrom(sessionNames(l, counts.allSessions));
  }
  if (!counts.sessionsThatRestored.isEmpty()) {
    const QString names = sessionNames(l, counts.sessionsThatRestored);
    return restored == 1 ? l.oneNameCameBackFrom(names) : l.namesCameBackFrom(restored, names);
  }
  return restored == 1 ? l.oneNameCameBack() : l.namesCameBack(restored);
}

std::optional<QString> whyNamesStayTokens(const AppLocalizations& l, const ReturnedDocument& document,
                                          const CameBackCounts& counts) {
  if (document.stillTokens().isEmpty()) return std::nullopt;
  if (document.vaultState() == VaultState::unlocked) {
    const std::uint64_t n = counts.stillTokensOfHeldSessions;
    if (n == 0) return std::nullopt;
    return n == 1 ? l.oneNameStaysATokenTwoCauses() : l.namesStayTokensTwoCauses(n);
  }
  const auto n = static_cast<std::uint64_t>(document.stillTokens().size());
  return n == 1 ? l.oneNameIsStillATokenVaultShut() : l.namesAreStillTokensVaultShut(n);
}

// Names whose session this vault does not hold: the tokens that stayed
// tokens beyond those of the sessions it does hold.
std::optional<QString> namesFromElsewhere(const AppLocalizations& l, const ReturnedDocument& document,
                                          const CameBackCounts& counts, bool aSentenceWasMade) {
  const QStringList& spaces = document.foreignNamespaces();
  if (spaces.isEmpty()) return std::nullopt;
  const QString list = spaces.join(u", ");
  const QString opening = aSentenceWasMade ? l.carriesAlso() : l.carriesFirst();
  const auto stayed = static_cast<std::int64_t>(document.stillTokens().size());
  const std::int64_t elsewhere = stayed - static_cast<std::int64_t>(counts.stillTokensOfHeldSessions);
  if (elsewhere == 1) return l.carriesOneNameFromElsewhere(opening, list);
  if (elsewhere <= 0) {
    const QString sessions =
        spaces.size() == 1 ? l.aSessionThisVaultDoesNotHold() : l.sessionsThisVaultDoesNotHold();
    return l.carriesNamesFromElsewhereWithNoCount(opening, sessions, list, l.theKeyThatMadeThemIs());
  }
  const auto c = static_cast<std::uint64_t>(elsewhere);
  return spaces.size() == 1 ? l.carriesNamesFromOneSessionElsewhere(opening, c, list)
                            : l.carriesNamesFromSessionsElsewhere(opening, c, list);
}

}  // namespace

QString humanMessage(const AppLocalizations& sentences, const ApiError& error) {
  return std::visit(ErrorSentence{sentences}, error.variant());
}

QString humanMessage(const AppLocalizations& sentences, const CallFailure& failure) {
  if (const ApiError* error = failure.apiError()) return humanMessage(sentences, *error);
  return sentences.unnamedTrouble();
}

QString theirOwnWord(const QString& value) { return QChar(0x2068) + value + QChar(0x2069); }

QString protectSaid(const AppLocalizations& sentences, const ProtectOutcome& outcome, ProtectAct act) {
  return std::visit(ProtectSentence{sentences, act}, outcome.variant());
}

QString sourceName(const AppLocalizations& sentences, Source source) {
  switch (source) {
    case Source::generalRule: return sentences.sourceRule();
    case Source::languagePack: return sentences.sourcePack();
    case Source::vault: return sentences.sourceVault();
    case Source::hand: return sentences.sourceYou();
  }
  return sentences.sourceRule();
}

std::optional<QString> whatCameBack(const AppLocalizations& sentences, const ReturnedDocument& document) {
  // The second field: the token occurrences found in the document.
  if (document.places() == 0) return std::nullopt;
  const CameBackCounts counts = countsOf(document);
  QStringList said;
  if (auto s = whoPutNamesBack(sentences, document, counts)) said.append(*s);
  if (auto s = whyNamesStayTokens(sentences, document, counts)) said.append(*s);
  if (auto s = namesFromElsewhere(sentences, document, counts, !said.isEmpty())) said.append(*s);
  if (said.isEmpty()) return std::nullopt;
  return said.join(u' ');
}

QString noLanguageSoNothingWasRead(const AppLocalizations& sentences, bool aSessionIsOpen) {
  return aSessionIsOpen ? sentences.noLanguageAndASessionIsOpen() : sentences.noLanguageAndNoSession();
}

QString exactlyWhatWouldLeave(const AppLocalizations& sentences, std::uint64_t valuesReplaced) {
  return sentences.exactlyWhatWouldLeave(valuesReplaced);
}

AroundTheValue aroundTheValue(const std::function<QString(const QString& value)>& sentenceAround) {
  const QChar mark(u'\0');
  const QStringList pieces = sentenceAround(QString(mark)).split(mark);
  if (pieces.size() == 1) return {pieces.first(), QString()};
  return {pieces.first(), pieces.last()};
}

QString whoAnswered(const AppLocalizations& sentences, const TurnVia& via) {
  return std::visit(WhoAnswered{sentences}, via.variant());
}

QString unnamedTrouble(const AppLocalizations& sentences) { return sentences.unnamedTrouble(); }

QString theKeyIsBehindTheLockedVault(const AppLocalizations& sentences) {
  return sentences.theKeyIsBehindTheLockedVault();
}

QString theTokenIsAlreadyOurs(const AppLocalizations& sentences) { return sentences.theTokenIsAlreadyOurs(); }

}  // namespace quillet::app::messages
