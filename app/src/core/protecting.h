// What the Protect action can do for the current selection. The core says
// all that matters in the selection's view (whether there is anything to
// protect, whether it stands on a token, which tokens already protect its
// value, which protected places it overlaps); the app computes nothing of its
// own. Protecting the selection and many found places at once go through
// the Workbench, which reads the document again afterwards.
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

// Protects the selection as the kind the core named for it; none, without a
// call, when there is nothing to protect.
Task<std::optional<ProtectOutcome>> protectTheSelection(Workbench& workbench);

// Protects, once each, the places that are still in the clear; a place on a
// token is left as it is. The outcome: the places protected with the first
// token, else the first place that stood on a token, else the first other
// outcome; none for no places. A refusal stops the walk, keeps what was
// protected before it and becomes the workbench's trouble.
Task<std::optional<ProtectOutcome>> protectThePlacesInTheClear(Workbench& workbench, QList<Span> places);

}  // namespace protecting

}  // namespace quillet::app
