// The clipboard rule: whatever puts something on the system clipboard
// empties it first, so that a step that refuses afterwards leaves nothing
// behind from before — and a refusal after that says the clipboard is empty.
//
// A value shown in the clear may be copied or selected while it is shown;
// what was taken from it is taken back from the clipboard and the selection
// when it is no longer shown, unless the user has put something else there
// since.
#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

namespace quillet::app::the_clipboard {

// Puts the empty text on the system clipboard.
void emptyTheClipboardFirst();

// Empties the clipboard, then puts the text on it.
void putOnTheClipboard(const QString& text);

// The sentence, a line feed, and the sentence that the clipboard is empty,
// from the current catalogue.
QString andTheClipboardIsEmpty(const QString& sentence);

// What the user copied or selected from one value shown in the clear. Kept
// as salted digests, never as the text; at the end each is compared with
// what the clipboard and the selection hold then.
class TakenFromAReveal {
 public:
  TakenFromAReveal();

  // The whole value or a part of it went to the clipboard or the selection.
  void taken(const QString& text);
  // The value is no longer shown: the clipboard and the selection are
  // emptied where each holds exactly a text taken from it; anything else
  // there is the user's and stays. Forgets what was taken.
  void takeBack();

 private:
  QByteArray digestOf(const QString& text) const;

  QByteArray salt_;
  QSet<QByteArray> taken_;
};

}  // namespace quillet::app::the_clipboard
