// What every control must carry, checked over a whole widget tree: a key and
// a name that assistive technology reads.
#pragma once

#include "app_localizations.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace quillet::testing {

// The built-in catalogue of a language code.
AppLocalizations catalogueOf(const QString& language);

// One line for each visible control under `root` (itself included) that
// takes focus by Tab but has no object name or no accessible name.
QStringList controlsBreakingTheRule(const QWidget& root);

}  // namespace quillet::testing
