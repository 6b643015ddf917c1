// Text as it stands: a label that never reads its text as markup, since a
// sentence may hold a user's value, in the size and colour a screen gives.
#pragma once

#include <QColor>
#include <QString>

class QFont;
class QLabel;
class QWidget;

namespace quillet::app {

QLabel* plainLabel(const QString& text, const QFont& font, const QColor& colour, QWidget* parent = nullptr);

// The colour a label or a widget that paints text writes in.
void setTextColour(QWidget& widget, const QColor& colour);

}  // namespace quillet::app
