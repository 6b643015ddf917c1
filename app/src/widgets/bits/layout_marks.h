// What a widget says of its own layout, as dynamic properties that the
// tour's layout check reads (and nothing in the app does).
#pragma once

namespace quillet::app {

// Made to cut its text with an ellipsis where it has no room: the check lets
// such a text be cut, and holds every other label and button to showing its
// text whole.
inline constexpr char kMeantToElide[] = "elides";

// Placed over what the window lays out, on purpose: a bubble, a dialog's
// layer, the shell's side sheet and strips. Its controls may cover the
// controls beneath it; among themselves they may not.
inline constexpr char kStandsOver[] = "standsOver";

// Shows a text of the user's or of an answer, each paragraph in the
// direction of that text (a column of document text, a text that came
// back), not a text of the window: the check of the direction each painted
// text takes leaves it, and what lies in it, be.
inline constexpr char kReadsAsWritten[] = "readsAsWritten";

}  // namespace quillet::app
