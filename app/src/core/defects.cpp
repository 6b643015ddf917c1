/*
 * Writes the failure's message unquoted, since Qt would otherwise put the string in quotes and
 * escape it.
 */
#include "core/defects.h"

#include <QtDebug>

namespace quillet::app {

void reportDefect(const char* during, const CallFailure& failure) {
  qCritical().noquote() << QStringLiteral("Quillet: %1 failed: %2")
                               .arg(QLatin1StringView(during), failure.message());
}

}  // namespace quillet::app
