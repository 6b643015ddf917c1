// The name the app gives a conversation it begins: the word for a session in
// the language the conversation is read with, and its number. The word is
// part of a stored name, not a sentence of the interface, so it does not
// follow the UI's catalogue: it must read the same later, whatever the UI
// speaks, for the send sheet to tell that a conversation still carries the
// name the app gave it.
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace quillet::app::session_state {

// The word for a session in the language of that code; "Session" for any
// other code and for none.
QString aSessionCalledIn(const std::optional<QString>& languageCode);

// The word for a session in that language, a blank, and the number.
QString nameForSession(quint32 number, const std::optional<QString>& languageCode);

// Whether the name is exactly one of the words for a session, one blank and
// the number in decimal: the name the app gave, never changed by the user.
bool isTheHouseName(const QString& name, quint32 number);

}  // namespace quillet::app::session_state
