// A document text with the features that shift offsets when a view gets
// them wrong — Latin, an Arabic line with an Arabic name, an emoji right
// before a name, a combining accent, CR LF line ends and a form feed — and
// its marks at hand-counted UTF-16 spans, with the value each one marks.
// Until the app reads documents through the core, the views' tests take
// their text and marks from here; then the same checks take them from the
// core's EnteredText.
#pragma once

#include "core/marked_places.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace quillet::testing {

struct MarkedDocument {
  QString text;
  std::vector<app::TextMark> marks;
  QStringList values;  // what each mark marks, in the order of the marks
};

MarkedDocument handMadeDocument();

}  // namespace quillet::testing
