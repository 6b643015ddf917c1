// Where the keyboard is, told to the debug log (category "quillet.focus",
// off unless QT_LOGGING_RULES turns it on): one line "focus KEY" each time a
// control takes the focus, KEY its object name (its class when it has none).
// It is how a script that drives the real window by keys, and cannot see
// inside it, knows which control its next key reaches.
#pragma once

class QApplication;

namespace quillet::app::runner {

void traceTheFocus(QApplication& application);

}  // namespace quillet::app::runner
