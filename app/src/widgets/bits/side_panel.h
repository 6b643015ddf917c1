// The frame the workspace's side panels share: a white box with a hairline
// at the edge toward the columns, a head with a close button at its end, a
// hairline under it, and a scrolling list whose rows are built anew.
#pragma once

#include <QString>

class QBoxLayout;
class QLabel;
class QPainter;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace quillet::app {

class QButton;

// A line one logical pixel high in the hairline colour.
QWidget* aHairline();

// The head: `text` (a column of lines) and, at the row's end, a close button
// with the key and the tooltip, which the caller connects.
QWidget* aPanelHead(QVBoxLayout* text, QButton* close);

// The icon-only close button of a panel head.
QButton* aCloseButton(const QString& key, const QString& tooltip);

// A list that scrolls up and down over the panel's own white.
QScrollArea* aPanelList(QWidget* page, const QString& key, const QString& name);

// The panel's white and its edge, on the side that faces the columns.
void paintSidePanel(QWidget& panel);

// Takes every row out of the layout at once; the widgets are freed once the
// event that may have come from one of their buttons has ended.
void letEveryRowGo(QBoxLayout& rows);

}  // namespace quillet::app
