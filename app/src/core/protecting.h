// What the Protect action can do for the current selection. The core says
// all that matters in the selection's view (whether there is anything to
// protect, whether it stands on a token, which tokens already protect its
// value, which protected places it overlaps); the app computes nothing of its
// own. Protecting many found places at once asks the core about each place
// the same way.
#pragma once

#include "bridge/bridged_records.h"
#include "bridge/bridged_types.h"
#include "bridge/task.h"

#include <QList>

#include <optional>

namespace quillet::app {

class Workbench;

enum class ProtectState {
  ready,        // a value in the clear: Protect protects it
  known,        // tokens already protect this value elsewhere
  snaps,        // it overlaps protected places: protecting snaps to them
  alreadyOurs,  // it stands on a token
  disabled,     // nothing to protect
};

namespace protecting {

// Nothing to protect wins over every other field; then a token under the
// selection, then known tokens, then overlapped protected places.
ProtectState protectStateOf(const std::optional<SelectionView>& view);

// Protects each place just here, with the kind the core sees in it; a place
// that stands on a token is left as it is. Then reads the document (and the
// selection) again. The outcome: how many places were protected and the
// first token given, else the first place that stood on a token, else the
// first other answer; none for no places, or after a refusal, which stops
// the walk, keeps what was done, and becomes the workbench's trouble.
Task<std::optional<ProtectOutcome>> protectThePlacesInTheClear(Workbench& workbench, QList<Span> spans);

}  // namespace protecting

}  // namespace quillet::app
