// The plain confirmation: a question, a few words on what follows, "Cancel"
// that answers no, and one primary button that answers yes. Putting it away
// gives no answer, which callers treat as no.
#pragma once

#include "app_localizations.h"
#include "bridge/pending.h"

#include <QColor>
#include <QString>

#include <optional>

class QWidget;

namespace quillet::app {

struct Confirmation {
  QString key;       // the dialog's
  QString title;     // none when empty: the text is the question
  QString text;      // none when empty
  QString yesKey;    // the primary button's key …
  QString yesLabel;  // … and label
  std::optional<QColor> yesColour;  // the accent when none
  int maxWidth = 460;
  QString noLabel;  // "Cancel" when empty
};

Pending<std::optional<bool>> confirm(QWidget* over, const AppLocalizations& sentences, const Confirmation& asked);

}  // namespace quillet::app
