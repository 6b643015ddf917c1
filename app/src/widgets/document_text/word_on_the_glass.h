// Bringing a word of a document view into sight before the answer bubble is
// placed by it: the review moves on to the word, the view glides until the
// word stands at three tenths of its height, and the word's place on the
// window is what the bubble is placed by.
#pragma once

#include "bridge/bridged_records.h"
#include "bridge/pending.h"

#include <QPoint>
#include <QString>

#include <optional>

namespace quillet::app {

class DocumentTextView;
class Workbench;

namespace going_to_a_word {

// The top-left corner of the word's first box in the window's coordinates;
// none when the view is gone or hidden, or the word is out of its sight.
std::optional<QPoint> whereItIsOnTheGlass(DocumentTextView* view, const Span& word);

// Sets the view where the text at `offset` stands at 0.3 of its height, as a
// glide ends.
void setWhereAimed(DocumentTextView& view, qsizetype offset);

// Where the word of `text` stands in `other`, a text made from it (the Safe
// column's, with tokens in place of protected values): the word with what
// precedes it on its line, else the word alone, at the place nearest its
// share of the text. None when it is not there.
std::optional<qsizetype> theSamePlaceIn(const QString& other, const QString& text, const Span& word);

// Focuses the review on `finding` when given and not focused, then, once the
// next frame is drawn, glides the view (220 ms, easing out) until the word
// stands at 0.3 of its height, and gives where it stands then. None when the
// view is gone or hidden.
Pending<std::optional<QPoint>> goToTheWord(Workbench& workbench, DocumentTextView* view, Span word,
                                           std::optional<quint32> finding);

}  // namespace going_to_a_word

}  // namespace quillet::app
