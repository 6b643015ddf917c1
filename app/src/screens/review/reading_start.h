// Text starts on the side the window is read from, whatever language it is
// in: the core's own English sentences (a reason, an explanation) stand at
// the right in an Arabic window, as the app's sentences do, instead of
// jumping to the other side line by line.
#pragma once

class QWidget;

namespace quillet::app {

// Aligns every label under `root` to its reading start, whatever direction
// it takes later.
void keepLabelsAtTheReadingStart(QWidget& root);

}  // namespace quillet::app
