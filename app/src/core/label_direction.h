// Which way a label lays its text out. A window's labels read in the
// window's direction, so that an Arabic sentence that begins with a Latin
// word ("Tab يأخذها") still reads from the right, unlike Qt's rule of the
// first strong letter. A text with no letter of the window's direction
// outside its isolated values is a value or words of another script alone (a
// phone number or a Latin name in an Arabic window, an Arabic name in an
// English one, the core's English): it reads the way its first letter does,
// and a text that is only isolated values the way their first letter does.
#pragma once

#include <QStringView>
#include <Qt>

namespace quillet::app {

Qt::LayoutDirection labelDirection(QStringView text, Qt::LayoutDirection window);

}  // namespace quillet::app
