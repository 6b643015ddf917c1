/*
 * Accepts Return or Enter with no modifier, masking out the flag the keypad's Enter carries.
 */
#include "widgets/bits/plain_enter.h"

#include <QKeyEvent>

namespace quillet::app {

bool isPlainEnter(const QKeyEvent& event) {
  const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
  return enter && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace quillet::app
