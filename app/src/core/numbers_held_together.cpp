#include "core/numbers_held_together.h"

namespace quillet::app {

// Split by blanks, the groups of a number ("011 863 0645") read from the right
// after an Arabic word and from the left after a Latin one: the same number
// is drawn "0645 863 011" in a right-to-left sentence, and a column whose
// token replaced the word before it would show the groups in the other order
// than its twin. Joined by no-break spaces they make one number to the
// bidirectional algorithm, which reads it left to right whatever letter
// stands before it. The no-break space separates as a blank does and keeps
// the number on one line.
void holdNumbersTogether(QString& shown) {
  for (qsizetype i = 1; i + 1 < shown.size(); ++i) {
    if (shown[i] == u' ' && shown[i - 1].isDigit() && shown[i + 1].isDigit()) shown[i] = QChar::Nbsp;
  }
}

}  // namespace quillet::app
