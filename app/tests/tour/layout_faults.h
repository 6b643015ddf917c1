// What the tour fails on in a view as read (layout_reading.h), one sentence
// a fault, naming the keys:
//   (a) two controls that take input overlap, in the same layer (a bubble,
//       a menu, a dialog, the shell's side sheet and strips stand over what
//       they cover by design);
//   (b) a control or a text is cut: by the window's edge, or by an ancestor
//       that is no scroll area able to bring it into view;
//   (c) a label's or a button's text does not fit (text_fits.h);
//   (d) with a document open in a 1280×720 window, the Original text's
//       viewport is under 250 pixels high: about ten lines.
#pragma once

#include "layout_reading.h"

#include <QSize>
#include <QStringList>

namespace quillet::app::tour {

inline constexpr char kOriginalText[] = "workspace-original-text";
inline constexpr QSize kSmallestWindow{1280, 720};
inline constexpr int kLeastOriginalHeight = 250;

// The faults above, after the texts painted otherwise than the rule gives
// (painted_direction.h).
QStringList layoutFaults(const ViewLayout& view);

}  // namespace quillet::app::tour
