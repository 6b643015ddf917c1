// Text as it stands: a label that never reads its text as markup, since a
// sentence may hold a user's value, in the size and colour a screen gives.
#pragma once

#include <QColor>
#include <QRgb>
#include <QString>
#include <Qt>

class QFont;
class QLabel;
class QWidget;

namespace quillet::app {

QLabel* plainLabel(const QString& text, const QFont& font, const QColor& colour, QWidget* parent = nullptr);

// A plain label that wraps between words, with `key` as its object name when
// one is given.
QLabel* wrappedLabel(const QString& text, const QFont& font, QRgb colour, const QString& key = QString());

// A label that draws through a text document (selectable, or rich text)
// lays its text out as every painted text is laid out (painted_text.h) still:
// the document would take its direction and its side from the text's first
// strong letter.
void documentInTheLabelsDirection(QLabel& label);

// Lets the label's text be selected (`flags`), in the labels' direction.
void selectableText(QLabel& label, Qt::TextInteractionFlags flags);

// A label that shows a text the core wrote (in English, by design): read
// left to right in a right-to-left window too, so that its quoted values stay
// where its sentence puts them, and standing at the window's start edge as
// the window's own texts do (readsLeftToRight).
void asTheCoreWroteIt(QWidget& label);

// The colour a label or a widget that paints text writes in.
void setTextColour(QWidget& widget, const QColor& colour);

}  // namespace quillet::app
