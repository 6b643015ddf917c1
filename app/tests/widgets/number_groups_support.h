// Where a number's groups stand as a text of runs draws them, read from its
// layout (the cursor's place inside each group), not from pixels: whether a
// number put back into a right-to-left sentence still reads as written.
#pragma once

#include <QString>

namespace quillet::app {
class TextOfRuns;
}

namespace quillet::app::testing {

// Empty when the groups of `number` (split at its blanks, each of two digits
// or more) stand on one line
// in their order from the left, else what is wrong. The text is painted
// first, so that it is laid out at its own width.
QString groupsOutOfOrder(TextOfRuns& text, const QString& number);

}  // namespace quillet::app::testing
