// Whether a label's or a button's text is shown whole. The widget's own
// paint event is played onto a device that keeps only the texts it draws
// (recorded_painting.h): a text is cut when it was drawn with an ellipsis
// the widget's own text does not hold, or runs past the widget's edges or
// past the clip it was drawn in. A plain label is also held to the size Qt
// asks for it, since a rich or wrapped one skips the lines it has no room
// for instead of drawing them cut.
//
// A widget made to cut its text with an ellipsis says so with the dynamic
// property kMeantToElide (widgets/bits/layout_marks.h); its text always
// fits.
#pragma once

class QWidget;

namespace quillet::app::tour {

// Whether `widget` is a label or a button, the widgets whose text is checked.
bool showsAText(const QWidget& widget);

// Whether the text of `widget` fits, as said above; true for any other
// widget.
bool textFits(QWidget& widget);

}  // namespace quillet::app::tour
