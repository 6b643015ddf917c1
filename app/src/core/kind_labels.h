// The names of the kinds of protected value as the core gives them with the
// home snapshot, kept for the whole run, so that a token row, the review and
// the entity detail all name a kind alike. The app-wide refresh replaces
// them; nothing else changes them.
#pragma once

#include "app_localizations.h"
#include "bridge/bridged_enums.h"
#include "bridge/bridged_records.h"

#include <QList>
#include <QString>

namespace quillet::app {

// Keeps the rows in their order and each kind's name; a later row of the
// same kind names it instead of an earlier one.
void rememberKinds(const QList<KindRow>& rows);

// The name remembered for the kind, or "…" when no row named it.
QString kindName(Kind kind);

// The same in the catalogue's language where the catalogue has a word for
// the kind (a person, a company, a client, a project, something else); the
// core names the other kinds in English only. "…" stays "…".
QString kindNameIn(const AppLocalizations& sentences, Kind kind);

// The rows last remembered, in their order: the kinds a value may be given.
const QList<KindRow>& kindRows();

}  // namespace quillet::app
