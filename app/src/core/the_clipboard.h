// The clipboard rule: whatever puts something on the system clipboard
// empties it first, so that a step that refuses afterwards leaves nothing
// behind from before — and a refusal after that says the clipboard is empty.
#pragma once

#include <QString>

namespace quillet::app::the_clipboard {

// Puts the empty text on the system clipboard.
void emptyTheClipboardFirst();

// Empties the clipboard, then puts the text on it.
void putOnTheClipboard(const QString& text);

// The sentence, a line feed, and the sentence that the clipboard is empty,
// from the current catalogue.
QString andTheClipboardIsEmpty(const QString& sentence);

}  // namespace quillet::app::the_clipboard
