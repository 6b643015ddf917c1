// The confirmations before something the vault learned is forgotten. The
// full one asks the core first what would go, and says what goes, what
// stays and who would still recognise the value; the plain one, for a rule
// or an exception, names what goes and that it cannot be undone. Both open
// over whatever is shown, a sheet over a sheet included, and answer yes only
// for the confirm button: "Cancel" and putting the sheet away answer no.
#pragma once

#include "app_localizations.h"
#include "bridge/task.h"

#include <QString>

#include <functional>

class QWidget;

namespace quillet::app::why_sheet {

// The confirm labels other screens use.
QString forgetThisProfileLabel(const AppLocalizations& sentences);
QString forgetEverywhereLabel(const AppLocalizations& sentences);

// Asks the core what forgetting the value would remove and shows it; true
// when the user confirms. A refused plan is handed to `trouble` as its
// sentence and asks nothing; a caller no longer shown gets false.
Task<bool> confirmForget(QWidget* context, AppLocalizations sentences, QString confirmLabel, quint32 entity,
                         bool everywhere, std::function<void(QString)> trouble, quint32 value);

// The plain sheet: `whatGoes` is its one line of what goes, `name` the
// thing forgotten.
Task<bool> confirmForgetPlainly(QWidget* context, AppLocalizations sentences, QString confirmLabel, QString whatGoes,
                                QString name);

}  // namespace quillet::app::why_sheet
