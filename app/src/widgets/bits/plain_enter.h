// Enter as a control takes it: Return or the keypad's Enter with no other
// modifier, so that Shift+Enter and Ctrl+Enter stay free for what a field
// does with them.
#pragma once

class QKeyEvent;

namespace quillet::app {

bool isPlainEnter(const QKeyEvent& event);

}  // namespace quillet::app
