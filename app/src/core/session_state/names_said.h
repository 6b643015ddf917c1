// What an import of a list of names did, said in one line of counts — and,
// when columns of the file were not used, a second line that names them, so
// that the user can name their kinds and import again.
#pragma once

#include "bridge/bridged_records.h"

#include <QList>
#include <QString>

namespace quillet::app::session_state {

// "3 added · 2 already known · 0 refused", the values only when some were
// added; then the columns not used, on a line of their own.
QString importSaid(const NameImport& imported);

// How many columns were not used, and which.
QString columnsNotUsedSaid(const QList<QString>& columns);

}  // namespace quillet::app::session_state
