// Text as it stands: a label that never reads its text as markup, since a
// sentence may hold a user's value, in the size and colour a screen gives.
#pragma once

#include <QColor>
#include <QRgb>
#include <QString>

class QFont;
class QLabel;
class QWidget;

namespace quillet::app {

QLabel* plainLabel(const QString& text, const QFont& font, const QColor& colour, QWidget* parent = nullptr);

// A plain label that wraps between words, with `key` as its object name when
// one is given.
QLabel* wrappedLabel(const QString& text, const QFont& font, QRgb colour, const QString& key = QString());

// The colour a label or a widget that paints text writes in.
void setTextColour(QWidget& widget, const QColor& colour);

}  // namespace quillet::app
