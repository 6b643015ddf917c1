// The question asked before a new text is read, when the language it is in
// is not known yet: which of the languages with a pack of their own it is
// in. The answer becomes the language pack the new session reads with.
#pragma once

#include "app_localizations.h"
#include "bridge/bridged_records.h"
#include "bridge/pending.h"

#include <QList>
#include <QString>

#include <optional>

class QWidget;

namespace quillet::app {

class Ground;

// The packs of the home snapshot that a new session may be read with, in
// its order; none without a home snapshot.
QList<PackRow> packsForANewSession(const Ground& ground);

// Opens the question over the window `over` stands in. The chosen pack's
// id, or none when the user said "Not now" or put the question away.
Pending<std::optional<QString>> askTheLanguageOfANewSession(QWidget* over, const AppLocalizations& sentences,
                                                            const Ground& ground);

}  // namespace quillet::app
