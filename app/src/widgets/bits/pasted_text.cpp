/*
 * Tells whether a paste or drop source offers anything, counting a null source as offering
 * nothing.
 */
#include "widgets/bits/pasted_text.h"

namespace quillet::app {

bool namesAFormat(const QMimeData* source) { return source != nullptr && !source->formats().isEmpty(); }

}  // namespace quillet::app
