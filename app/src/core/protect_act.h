// What the user pressed to protect something. The sentence that reports the
// outcome names the press ("The selection", "That cell", "That place"), and a
// press on a cell of held lines reports its count down the column instead.
#pragma once

namespace quillet::app {

enum class ProtectAct {
  aSelection,         // a selection in a text
  aCell,              // a cell of held table lines
  aPlaceTheBarFound,  // a place the find box found
};

}  // namespace quillet::app
