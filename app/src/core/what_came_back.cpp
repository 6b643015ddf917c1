#include "core/what_came_back.h"

#include "bridge/bridged_enums.h"
#include "core/messages.h"

#include <QStringList>

#include <cstdint>

namespace quillet::app::messages {

namespace {

QString sessionNames(const AppLocalizations& l, const QStringList& names) {
  QStringList quoted;
  quoted.reserve(names.size());
  for (const QString& name : names) quoted.append(u'«' + theirOwnWord(name) + u'»');
  return quoted.join(l.andBetweenNames());
}

// The document's own list of tokens that stayed tokens counts every session;
// its rows count only the sessions this vault holds. The difference is what
// came from elsewhere.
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

// With the vault open only the held sessions' tokens are a puzzle worth a
// sentence; with it shut, unlocking may bring any of them back.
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

std::optional<QString> namesFromElsewhere(const AppLocalizations& l, const ReturnedDocument& document,
                                          const CameBackCounts& counts, bool aSentenceWasMade) {
  const QStringList& spaces = document.foreignNamespaces();
  if (spaces.isEmpty()) return std::nullopt;
  const QString list = spaces.join(u", ");
  const QString opening = aSentenceWasMade ? l.carriesAlso() : l.carriesFirst();
  const auto stayed = static_cast<std::int64_t>(document.stillTokens().size());
  const std::int64_t elsewhere = stayed - static_cast<std::int64_t>(counts.stillTokensOfHeldSessions);
  if (elsewhere == 1) return l.carriesOneNameFromElsewhere(opening, list);
  // When the counts leave none for elsewhere, the sessions are named
  // without a number rather than with a wrong one.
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

std::optional<QString> whatCameBack(const AppLocalizations& sentences, const ReturnedDocument& document) {
  // `places` counts the token occurrences the document carries.
  if (document.places() == 0) return std::nullopt;
  const CameBackCounts counts = countsOf(document);
  QStringList said;
  if (auto s = whoPutNamesBack(sentences, document, counts)) said.append(*s);
  if (auto s = whyNamesStayTokens(sentences, document, counts)) said.append(*s);
  if (auto s = namesFromElsewhere(sentences, document, counts, !said.isEmpty())) said.append(*s);
  if (said.isEmpty()) return std::nullopt;
  return said.join(u' ');
}

}  // namespace quillet::app::messages
