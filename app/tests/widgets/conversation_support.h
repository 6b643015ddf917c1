// A conversation on the real core with a new vault: begun with a typed
// document open, and an exchange kept in it (a question asked alone and its
// answer pasted back), in two steps so that a test can read the app's state
// between them.
#pragma once

#include <QString>

#include <optional>

namespace quillet::app::testing {

struct BegunConversation {
  quint32 conversation;
  quint32 session;  // the open document's
};

// Creates the vault with `passphrase`, opens an English text and begins the
// conversation "Rent" with it.
std::optional<BegunConversation> aConversationBegun(const QString& passphrase);

// Reads a note into the document, protects what waits, and keeps one
// exchange: "When is it due?" answered "By Friday.".
bool anExchangeIn(quint32 session);

std::optional<BegunConversation> aConversationWithOneExchange(const QString& passphrase);

}  // namespace quillet::app::testing
