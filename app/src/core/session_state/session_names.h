// The name the app gives a conversation it begins: the word for a session in
// the language the conversation is read with, and its number. Only a few
// languages have a word of their own; the rest say "Session". The send sheet
// asks whether a conversation still carries such a name before offering to
// rename it.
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
