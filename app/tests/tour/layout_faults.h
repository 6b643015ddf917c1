// What the tour fails on in a view as read (layout_reading.h), one sentence
// a fault, naming the keys:
//   (a) two controls that take input overlap, in the same layer (a bubble,
//       a menu, a dialog, the shell's side sheet and strips stand over what
//       they cover by design);
//   (b) a control or a text is cut: by the window's edge, or by an ancestor
//       that is no scroll area able to bring it into view;
//   (c) a label's or a button's text does not fit (text_fits.h);
//   (d) with a document open in a 1280×720 window, the Original text's
//       lines have under 250 pixels: about ten lines. Their room is the
//       viewport less the all-lines band, where the band shows in it;
//   (e) in the workspace's plain state (ViewLayout::plain), the question
//       field is not whole in sight;
//   (f) the Safe column's text stands other than 18 pixels in from the
//       edges of its view, on either side.
#pragma once

#include "layout_reading.h"

#include <QSize>
#include <QStringList>

#include <optional>

namespace quillet::app::tour {

inline constexpr char kOriginalText[] = "workspace-original-text";
inline constexpr char kAllLinesBand[] = "document-all-lines";
inline constexpr char kQuestionField[] = "workspace-question";
inline constexpr char kSafeText[] = "workspace-safe-text";
inline constexpr QSize kSmallestWindow{1280, 720};
inline constexpr int kLeastOriginalHeight = 250;
inline constexpr int kSafeTextInset = 18;

// The faults above, after the texts painted otherwise than the rule gives
// (painted_direction.h).
QStringList layoutFaults(const ViewLayout& view);

// The room the Original text's lines have in the view: its viewport's
// height in sight less the part of the all-lines band in it; none without
// the Original text.
std::optional<int> roomForTheLines(const ViewLayout& view);

}  // namespace quillet::app::tour
