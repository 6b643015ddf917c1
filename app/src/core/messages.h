// The one place where what the core reports becomes a sentence the user
// reads: an error, the outcome of a protect press, what a document that came
// back carries, who answered a turn. Every sentence is read from the
// catalogue at the moment it is made; nothing is kept here. A user value put
// into a sentence (a name, a token, a file or session name) goes in isolated,
// so a right-to-left value cannot reorder the sentence around it.
#pragma once

#include "app_localizations.h"
#include "bridge/api_error.h"
#include "bridge/bridged_enums.h"
#include "bridge/bridged_records.h"
#include "bridge/bridged_types.h"
#include "bridge/call_failure.h"
#include "core/protect_act.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace quillet::app::messages {

// The sentence for an error the core reported.
QString humanMessage(const AppLocalizations& sentences, const ApiError& error);
// The sentence for a failed call: the core's error as above; any other
// failure (a reply the client could not read, a call that never reached the
// core) is `unnamedTrouble`, since nothing the user did explains it.
QString humanMessage(const AppLocalizations& sentences, const CallFailure& failure);

// The value between U+2068 (first strong isolate) and U+2069 (pop directional
// isolate), with nothing else added.
QString theirOwnWord(const QString& value);

// The sentence for the outcome of a protect press of that kind.
QString protectSaid(const AppLocalizations& sentences, const ProtectOutcome& outcome, ProtectAct act);

// The word for where a protection came from: "Rule", "Pack", "Vault", "You".
QString sourceName(const AppLocalizations& sentences, Source source);

// What a document that came back carries: whose names were put back, which
// stayed tokens and why, and names from sessions this vault does not hold.
// Nothing for a document with no token in it.
std::optional<QString> whatCameBack(const AppLocalizations& sentences, const ReturnedDocument& document);

// Why nothing was read when the user closed the language question of a new
// text without choosing.
QString noLanguageSoNothingWasRead(const AppLocalizations& sentences, bool aSessionIsOpen);

// The promise that exactly what is shown would leave, with the number of
// values replaced in it.
QString exactlyWhatWouldLeave(const AppLocalizations& sentences, std::uint64_t valuesReplaced);

// A sentence cut around the place of its one value, so that a caller can draw
// the value in a style of its own between the two pieces.
struct AroundTheValue {
  QString before;
  QString after;  // empty when the sentence has no place for the value
};
AroundTheValue aroundTheValue(const std::function<QString(const QString& value)>& sentenceAround);

// Who answered a turn: the provider as the core names it, "brought back by
// hand" for a pasted answer, "not recorded" for a turn kept without one.
QString whoAnswered(const AppLocalizations& sentences, const TurnVia& via);

QString unnamedTrouble(const AppLocalizations& sentences);
QString theKeyIsBehindTheLockedVault(const AppLocalizations& sentences);
QString theTokenIsAlreadyOurs(const AppLocalizations& sentences);

}  // namespace quillet::app::messages
