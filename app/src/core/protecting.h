// What the Protect action can do for the current selection. The core says
// all that matters in the selection's view (whether there is anything to
// protect, whether it stands on a token, which tokens already protect its
// value, which protected places it overlaps); the app computes nothing of its
// own.
#pragma once

#include "bridge/bridged_records.h"
#include "bridge/bridged_types.h"
#include "bridge/task.h"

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

// Protects the selection as the kind the core read it as; nothing, without
// a call, when nothing in it is there to protect.
Task<std::optional<ProtectOutcome>> protectTheSelection(Workbench& workbench);

}  // namespace protecting

}  // namespace quillet::app
