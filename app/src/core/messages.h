// The one place where what the core reports as a failure becomes a sentence
// the user reads, and where a user value enters a sentence: isolated, so a
// right-to-left value cannot reorder the sentence around it. Every sentence is
// read from the catalogue it is given, at the moment it is made; nothing is
// kept here. What a protect press did is in protect_said.h, what a document
// that came back carries in what_came_back.h.
#pragma once

#include "app_localizations.h"
#include "bridge/api_error.h"
#include "bridge/bridged_enums.h"
#include "bridge/bridged_types.h"
#include "bridge/call_failure.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace quillet::app::messages {

// The sentence for an error the core reported.
QString humanMessage(const AppLocalizations& sentences, const ApiError& error);
// The sentence for a failed call: the core's error as above; any other
// failure (a reply the client could not read, a call that never reached the
// core) is `unnamedTrouble`, since nothing the user did explains it.
QString humanMessage(const AppLocalizations& sentences, const CallFailure& failure);

// Whether the core's error about a stored conversation says that its file
// could not be read: a seal that does not open with the conversation's key
// (the file damaged, though the vault is open), or a record refused as cut
// short or written by a newer version. The core refuses a conversation or a
// data directory that is not there as a payload too, with a reason that
// begins "there is no "; that says nothing of a file.
bool itsFileCouldNotBeRead(const ApiError& error);
// The sentence for a failed call about the stored conversation named
// `sessionName`: a file it could not read is said as that session's, not as
// the vault's; anything else as humanMessage.
QString humanMessageAboutASession(const AppLocalizations& sentences, const CallFailure& failure,
                                  const QString& sessionName);

// The sentence for the trouble an open document's snapshot carries: a keep
// the disk refused is said as changes not saved yet, which the next step
// tries again, not as a place the user chose being refused; anything else as
// humanMessage.
QString troubleOnTheDisk(const AppLocalizations& sentences, const ApiError& error);
// Why the latest changes were not saved, to stand after a dash in a sentence
// that goes on: a refused write's reason as the core gave it, else the
// sentence of the failure; without a final stop.
QString whyItWasNotSaved(const AppLocalizations& sentences, const ApiError& error);
QString whyItWasNotSaved(const AppLocalizations& sentences, const CallFailure& failure);

// The sentence for the core's refusal of a file the user chose, sent to it
// as `kind`: as humanMessage, except that a plain text over the text limit
// was not unpacked, and is said to be longer than Quillet reads in one
// document.
QString refusalOfAChosenFile(const AppLocalizations& sentences, const ApiError& error, DocumentKind kind);

// The value between U+2068 (first strong isolate) and U+2069 (pop directional
// isolate), with nothing else added.
QString theirOwnWord(const QString& value);
// A text that reads left to right inside one of our sentences, a right-to-
// left one too (what the core or the system wrote, in English by design, or
// a time): between U+2066 (left-to-right isolate) and U+2069.
QString asTheyWroteIt(const QString& text);

// Each value as theirOwnWord isolates it, joined with `between`.
QString theirOwnWords(const QStringList& values, const QString& between);

// Why a file the user chose could not be read: its name as the user's own
// word, and the system's reason as a clause isolated left to right, or that
// no reason was reported.
QString theFileCouldNotBeRead(const AppLocalizations& sentences, const QString& fileName, const QString& reason);
// The same with the window's own reason, a clause in the window's language.
QString theFileWasNotRead(const AppLocalizations& sentences, const QString& fileName, const QString& ourReason);

// Why nothing was read when the user closed the language question of a new
// text without choosing.
QString noLanguageSoNothingWasRead(const AppLocalizations& sentences, bool aSessionIsOpen);

// The promise that exactly what is shown would leave, with the number of
// values replaced in it; one value has a sentence of its own.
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

}  // namespace quillet::app::messages
