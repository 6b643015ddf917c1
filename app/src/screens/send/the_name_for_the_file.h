// Before a protected PDF is written the user says what the document is
// called: the file is named after it, and the file name leaves with the file
// unprotected. The dialog changes no character of the name beyond trimming
// its ends, refuses a blank one, and shows the whole file name that would be
// written while the user types, since that name also carries the
// conversation's name given elsewhere.
#pragma once

#include "app_localizations.h"
#include "bridge/pending.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace quillet::app {

// The file name a typed name gives; empty when the name makes none.
using FileNameOf = std::function<QString(const QString& typed)>;

// Completes once the dialog closes: the typed name without blanks at its
// ends, or none when the user gave none ("Not now", Escape, a click beside).
Pending<std::optional<QString>> askForTheNameOfTheDocument(QWidget* over, const AppLocalizations& sentences,
                                                           FileNameOf fileNameOf);

}  // namespace quillet::app
