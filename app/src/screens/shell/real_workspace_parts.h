// The workspace as the shell shows it: every part of the screen made by the
// widget built for it, in one place, so that the screen itself stays free of
// them and can still be tried with stand-ins.
#pragma once

#include "app_localizations.h"
#include "screens/top_bar/profile_switcher.h"
#include "screens/workspace/workspace_parts.h"

namespace quillet::app {

class Ground;
class ShellState;

// The parts for a workspace in `shell`: the way in follows the shell's
// opening, the names panel asks for files as the shell does, and the why
// sheet speaks in `sentences`.
WorkspaceParts realWorkspaceParts(const AppLocalizations& sentences, ShellState& shell);

// The profile form as the profile switcher opens it, wherever it stands.
ProfileForms theProfileForms(const AppLocalizations& sentences, const Ground& ground);

}  // namespace quillet::app
