// A document that came back, made on the real core as a user makes one: a
// letter protected in a conversation of the vault, taken out as a protected
// PDF with one more token of a vault this one does not know among its
// lines, and read back by the core.
#pragma once

#include "bridge/bridged_records.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace quillet::app::testing {

struct CameBack {
  QString conversation;  // the conversation's name
  QStringList values;    // the letter's protected words, which come back in place of their tokens
  QString foreignToken;  // the token no vault here can put back
  QByteArray pdf;        // the protected PDF as it was written
  ReturnedDocument document;
};

// Creates the vault with `passphrase` when there is none, opens a session,
// begins the conversation and protects every finding of the letter. None
// when a step failed; the failure is written to the log.
std::optional<CameBack> aLetterThatCameBack(const QString& conversation, const QString& passphrase);

}  // namespace quillet::app::testing
